// Every menu text in English and Turkish, chosen by the menus' language rule (game/Localisation.h).
#include "menus/Language.h"

#include "game/Localisation.h"
#include "game/PrefKeys.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace game {

namespace {

// Texts of the main menu, English side first. In(true) picks that side and In(false) the Turkish
// one.
constexpr Bilingual kLevelSelect{"LEVEL SELECT", "ASAMA SEÇ"};
constexpr Bilingual kDonate{"DONATE", "DESTEKLE :)"};
// Names the language now in use, not the one a press would switch to.
constexpr Bilingual kLanguageName{"LANG: ENGLISH", "DİL: TÜRKÇE"};
constexpr Bilingual kExitQuestion{"DOU YOU WANT TO EXIT THIS GAME?", "OYUNDAN ÇIKMAK MI İSTİYORSUN?"};
constexpr Bilingual kYes{"YES", "EVET"};
constexpr Bilingual kNo{"NO", "HAYIR"};
constexpr Bilingual kCredits{"CREDITS", "EMEĞİ GEÇENLER"};
constexpr Bilingual kExit{"EXIT", "ÇIKIŞ"};

// Page 1 first.
constexpr std::array<Bilingual, 9> kHelpPages{{
    {"Welcome to game. Here is a Help level for understanding that what type of the defencer you have and "
     "their attributes...(press arrow)",
     "Oyuna hos geldin. Bu yardım levelinde savunucuların türünü, özelliklerini ve tıklanma seklini "
     "ögreneceksin.(oka bas)"},
    {"ToxicDefender fires up and down sides. It doesnt fire right and left side. Please becareful when you "
     "put it on the map.",
     "Zehir savunucusu(veya kulesi) sadece asagı ve yukari yönlere ates edebilir. Haritaya koyarken dikkatli "
     "olmalısın."},
    {"Fire, electric, and decelerator defenders have circle ranges so they can fire everywhere until enemies "
     "out of defenders range.",
     "Ates, electrik ve yavaslatıcı kulelerin dairesel menzilleri vardır.Menzilleri yettigi yere kadar "
     "vurabilirler."},
    {"Finally you have a technological defender. It has infinity range and its gun is a kamikaze drone... "
     "(press arrow)",
     "Son olarak teknolojik kulesi var. O sonsuz menzile sahiptir ve kamikaze drone gönderir. Haritanın "
     "herhangi bir yerine koyabilirsin. (oka bas)"},
    {"You can select you enemy by clicking on it (you can try now) or drone can select a target "
     "automatically with AI. ",
     "Düsmanın üstüne tıklayarak dronun hedefini belirleyebilir(simdi deneyebilirsin) yada kendisi ufak "
     "yapay zeka ile hedefini belirler. "},
    {"Everywhere you can touch is indicated by a square indicator. If you have less space than a square "
     "indicator, you cannot put a defencer there.",
     "Tıkladıgın her alan bir kare ile gösterilir. Eger koyacagın yer 1 kareden az mesafe varsa oraya kule "
     "koyamazsın."},
    {" ' ? ' this mark will be a defender that players want. But not now, If there are lots of rewiew on "
     "Google Play, I will put them in the next update.",
     "'?' isareti,(yukarida sol alttaki sari soru isareti) sizlerin belirleyecegi bir savunucu olacak. Eger "
     "Google Play yorumlarında talep olursa bir soraki güncellemede koyacagım."},
    {"If you have trouble putting defenders on the map while the game is active, you can put defenders on "
     "the map while game is in pause mode.",
     "Eger yaratiklar haraket halindeyken kuleleri haritaya koymakta zorlanıyorsan, durdurma butonuna "
     "basıpda koyabilirsin."},
    {"I prepared a little game for you to warm up. If you need help, you can find the Help level in the "
     "level selection menu.",
     "Isınman için sana küçük bir oyun hazırladım. Tekrar yardıma ihtiyacın olursa 'Asama Seç' bölümünde "
     "bulabilirsin."},
}};

// Sound, restart, main menu, resume, then the question dialog: text, yes, no.
constexpr std::array<Bilingual, 7> kSettingsMenuTexts{{
    {"SOUND ON", "SES ACIK"},
    {"RESTART", "YENIDEN BASLAT"},
    {"MAIN MENU", "ANA MENU"},
    {"RESUME", "DEVAM ET"},
    {"Do you want to exit this game ?", "Oyundan çıkmak istiyor musun?"},
    {"YES", "EVET"},
    {"NO", "HAYIR"},
}};

// Win title, win OK, lose title, lose restart, lose main menu.
constexpr std::array<Bilingual, 5> kYesNoBackgroundTexts{{
    {"LEVEL COMPLETED", "SEVIYEYI GECTIN"},
    {"OK", "TAMAM"},
    {"LEVEL FAILED", "LEVEL BASARISIZ"},
    {"RESTART", "TEKRAR DENE"},
    {"MAIN MENU", "ANA MENU"},
}};

// The pieces are joined into one string without a separator, so a piece that ends between words
// must carry its own space, as in "write to " before "me by mail".
constexpr Bilingual kLastLevelWin{
    "If you like the my game and want me to add another levels, you can comment on Google play or write to "
    "me by mail(Mail is in the Credits Menu) . You can give me your best support by giving 5 stars.",
    "Eger oyunumu begendiysen ve baska bölümlerin eklenmesini istiyorsan,Google Playden yorum yapabilir veya "
    "bana mail atabilirsin(Mail Credits kısmında) Oyunuma 5 yıldız vererek en iyi destegini verebilirsin "
    ":)."};

constexpr Bilingual kDonateContext{
    "I just posted little advertisement in order to not disturb you more in this game. But if you like my "
    "game and want to appreciate me, I made a donate button consisting of just 1 dollar.Taxes are not "
    "included in the price.(Normally prices is determined as Turkish Lira so this slider just takes "
    "different prices in Turkish lira. But If you have USD account you will pay 0,99 cent orif you are using "
    "another currency, you will pay approximately 1 dolar or more less.These lowest prices determined by "
    "Google Play, I am telling you this information that I do not want to be misunderstood as I make a "
    "discrimination by you, we are all brothers or sisters :)Thank you very much for downloading my game. Of "
    "course, you are not obliged to donate. Good games:)",
    " Oyun için sadece ayar menüsünde 1 ufak reklam ve her kazandığınızda bir videolu reklam çıkıyor. "
    "Olabildiğince az reklam koydum. Ama oyunumu beğenip takdir etmek isterseniz  1, 3 ve 5 TL olarak bana "
    "yardımda bulunabilirsiniz.(Vergiler fiyata dahil değildir.Misal 1 liralık destekde bulunmak isterseniz "
    "toplam 1.19 TL vermiş olursunuz) Oyunumu indirmeye layik gördüğünüz içinde çok teşekkür ederim. Elbette "
    "destek yapmakta mecbur değilsiniz yanlış anlaşılmasın :) İyi oyunlar dilerim."};

// The credits, line by line: author, contact, sounds, pictures, font. The contact line is left out of
// the one-paragraph form.
constexpr std::size_t kCreditsContactLine = 1;
// The lines carry no closing full stop, since CreditsParagraph adds one. kCreditsContactLine is a
// position in this table and must move along when lines are reordered.
constexpr std::array<Bilingual, 5> kCreditsLines{{
    {"Author: the Pathguard team", "Yapım: Pathguard ekibi"},
    {"Contact: the Pathguard project's issue tracker", "İletişim: Pathguard projesinin sorun takip sistemi"},
    {"Sound effects and music: made by the game's own sound generator (tools/assetgen)",
     "Ses efektleri ve müzik: oyunun kendi ses üreticisiyle yapıldı (tools/assetgen)"},
    {"Pictures: made by the game's own picture generator (tools/assetgen)",
     "Resimler: oyunun kendi resim üreticisiyle yapıldı (tools/assetgen)"},
    {"Font: DejaVu fonts (a Bitstream Vera derivative, free licence)",
     "Yazı tipi: DejaVu yazı tipleri (Bitstream Vera türevi, özgür lisans)"},
}};

// Turkish pages are set larger than English ones, along with the second font when there is one.
constexpr int kHelpPageSizeEnglish = 15;
constexpr int kHelpPageSizeTurkish = 18;
// Position of the lose title in kYesNoBackgroundTexts; it must change along with the order of that
// table.
constexpr std::size_t kLoseTitle = 2;
constexpr int kLoseTitleSizeEnglish = 30;
constexpr int kLoseTitleSizeTurkish = 28;

// Joins all five lines, the contact line included, with a line break before every line but the
// first, so the text has four breaks and none at its end.
std::string CreditsLines(bool english) {
    std::string text;
    for (std::size_t i = 0; i < kCreditsLines.size(); ++i) {
        text += i == 0 ? "" : "\n";
        text += kCreditsLines[i].In(english);
    }
    return text;
}

// Builds the running text that SetLanguage shows: four of the five lines, each closed with a full
// stop and set apart by a space.
std::string CreditsParagraph(bool english) {
    std::string text;
    for (std::size_t i = 0; i < kCreditsLines.size(); ++i) {
        if (i == kCreditsContactLine) {
            continue;
        }
        // Tests the text and not the index, so there would be no leading space even if the
        // left-out line were the first.
        text += text.empty() ? "" : " ";
        text += kCreditsLines[i].In(english);
        text += ".";
    }
    return text;
}

// Sets a label if it is there. The label class is deduced from the reference, so the same helper
// can serve labels of different classes.
template <class Label>
void SetText(const engine::Ref<Label>& label, const char* text) {
    if (Label* target = label.Get()) {
        target->SetText(text);
    }
}

}  // namespace

void Language::Reflect(engine::TypeBuilder<Language>& type) {
    type.Field("LanguageText", &Language::LanguageText)
        .Field("LevelSelectionText", &Language::LevelSelectionText)
        .Field("DonateMenuText", &Language::DonateMenuText)
        .Field("QuestionMenuText", &Language::QuestionMenuText)
        .Field("YesText", &Language::YesText)
        .Field("NoText", &Language::NoText)
        .Field("CreditsMenuText", &Language::CreditsMenuText)
        .Field("ExitText", &Language::ExitText)
        .Field("CreditsText", &Language::CreditsText)
        .Field("CreditsTitleText", &Language::CreditsTitleText)
        .Field("DonateContext", &Language::DonateContext)
        .Field("helpLevelTexts", &Language::helpLevelTexts)
        .Field("helpLevelChangeFont", &Language::helpLevelChangeFont)
        .Field("settingsMenuTexts", &Language::settingsMenuTexts)
        .Field("yesNoBackgroundTexts", &Language::yesNoBackgroundTexts)
        .Field("lastLevelWinText", &Language::lastLevelWinText)
        .Op("GetLanguage", &Language::GetLanguage)
        .Op("SetLanguage", &Language::SetLanguage);
}

void Language::Start() {
    GetLanguage();
}

// Fills whichever groups of labels the scene has set, so the same class can serve scenes with
// different menus. It reads the stored language and leaves it unchanged.
void Language::GetLanguage() {
    const bool english = IsEnglishStored();
    // LevelSelectionText stands for the whole main menu: without it the other seven labels stay
    // untouched, even those that are set.
    if (LevelSelectionText) {
        SetMainMenuTexts(english);
    }
    // CreditsText decides for its title too. It is known to be set here and is written directly,
    // while the title goes through the helper because it may be missing on its own.
    if (CreditsText) {
        CreditsText->SetText(CreditsLines(english));
        SetText(CreditsTitleText, kCredits.In(english));
    }
    if (!helpLevelTexts.empty()) {
        SetHelpLevelTexts(english);
    }
    if (!settingsMenuTexts.empty()) {
        SetSettingsMenuTexts(english);
    }
    if (!yesNoBackgroundTexts.empty()) {
        SetYesNoBackgroundTexts(english);
    }
    // These two need no test of their own, since SetText passes over an unset label.
    SetText(lastLevelWinText, kLastLevelWin.In(english));
    SetText(DonateContext, kDonateContext.In(english));
}

// Switches to the other language, stores it and rewrites the main menu and the credits. The help
// pages, settings, win and lose dialogs and donation text are left as they are; GetLanguage fills
// those. With nothing stored, the language counts as English, so the first press gives Turkish.
void Language::SetLanguage() {
    engine::Prefs& prefs = GetEngine().GetPrefs();
    // The new language is the other one.
    const bool english = !StoredLanguageIsEnglish(prefs.GetString(LANGUAGE_PREFS_NAME, LANGUAGE_ENGLISH));
    prefs.SetString(LANGUAGE_PREFS_NAME, english ? LANGUAGE_ENGLISH : LANGUAGE_TURKISH);
    if (LevelSelectionText) {
        SetMainMenuTexts(english);
    }
    if (CreditsText) {
        // Uses the one-paragraph form, without the contact line; GetLanguage uses the line-by-line
        // form.
        CreditsText->SetText(CreditsParagraph(english));
        SetText(CreditsTitleText, kCredits.In(english));
    }
    prefs.Save();
}

// The fallback makes a fresh set of preferences count as English; SetLanguage uses the same one,
// so both start from the same current language.
bool Language::IsEnglishStored() const {
    return StoredLanguageIsEnglish(GetEngine().GetPrefs().GetString(LANGUAGE_PREFS_NAME, LANGUAGE_ENGLISH));
}

void Language::SetMainMenuTexts(bool english) {
    // Each label on its own: a main menu missing one of them still gets the others.
    SetText(LevelSelectionText, kLevelSelect.In(english));
    SetText(DonateMenuText, kDonate.In(english));
    SetText(LanguageText, kLanguageName.In(english));
    SetText(QuestionMenuText, kExitQuestion.In(english));
    SetText(YesText, kYes.In(english));
    SetText(NoText, kNo.In(english));
    SetText(CreditsMenuText, kCredits.In(english));
    SetText(ExitText, kExit.In(english));
}

// Works in two passes: the first sets font and size on every label present, the second writes text
// only as far as kHelpPages reaches. A tenth label would get the font and size but keep its text;
// with four labels, pages 1 to 4 are written.
void Language::SetHelpLevelTexts(bool english) {
    // The font list holds the English font first and the Turkish one second.
    const std::size_t fontIndex = english ? 0 : 1;
    const int fontSize = english ? kHelpPageSizeEnglish : kHelpPageSizeTurkish;
    for (const engine::Ref<engine::Text>& page : helpLevelTexts) {
        engine::Text* label = page.Get();
        if (label == nullptr) {
            continue;
        }
        // Without a font for this language the label keeps the one it has and only its size is
        // set. The length is tested first, so a list with one font is not read past its end when
        // Turkish asks for index 1.
        if (fontIndex < helpLevelChangeFont.size() && !helpLevelChangeFont[fontIndex].Empty()) {
            label->SetFont(helpLevelChangeFont[fontIndex]);
        }
        label->SetFontSize(fontSize);
    }
    for (std::size_t i = 0; i < helpLevelTexts.size() && i < kHelpPages.size(); ++i) {
        SetText(helpLevelTexts[i], kHelpPages[i].In(english));
    }
}

void Language::SetSettingsMenuTexts(bool english) {
    // Labels and texts are matched by position, so the scene's list must follow the order of the
    // table. The loop stops at the shorter of the two, and an unset entry is skipped without
    // shifting the ones after it.
    for (std::size_t i = 0; i < settingsMenuTexts.size() && i < kSettingsMenuTexts.size(); ++i) {
        SetText(settingsMenuTexts[i], kSettingsMenuTexts[i].In(english));
    }
}

// Matched by position like the settings texts. The lose title alone also changes size, 30 for
// English and 28 for Turkish; the other four keep the size they have.
void Language::SetYesNoBackgroundTexts(bool english) {
    for (std::size_t i = 0; i < yesNoBackgroundTexts.size() && i < kYesNoBackgroundTexts.size(); ++i) {
        if (i == kLoseTitle) {
            if (engine::Text* title = yesNoBackgroundTexts[i].Get()) {
                title->SetFontSize(english ? kLoseTitleSizeEnglish : kLoseTitleSizeTurkish);
            }
        }
        // Stands outside the size test, so the lose title gets its text here like the others.
        SetText(yesNoBackgroundTexts[i], kYesNoBackgroundTexts[i].In(english));
    }
}

}  // namespace game
