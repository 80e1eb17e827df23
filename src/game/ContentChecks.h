// The game's own checks of `--check-content`: what the levels' components assume of their data and
// the engine cannot know (path redirects that name real nodes, wave tables long enough for every wave
// that is reached, kind tags in the names of defender and projectile templates, the tutorial's three
// enemies, path nodes on whole numbers). Each problem names the file and the JSON pointer of the field.
#pragma once

namespace engine {
class ContentLibrary;
}

namespace game {

void AddContentChecks(engine::ContentLibrary& content);

}  // namespace game
