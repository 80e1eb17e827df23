// Picture handles: one number per name for the whole run, and back to the name.
#include "platform/render/Picture.h"

#include <gtest/gtest.h>

namespace {

using engine::Picture;

TEST(Picture, EachNameHasOneHandleThatGivesTheNameBack) {
    const Picture grass = Picture::Named("grass-for-handles.png");
    const Picture road = Picture::Named("road-for-handles.png");
    EXPECT_EQ(Picture::Named("grass-for-handles.png"), grass);
    EXPECT_NE(grass, road);
    EXPECT_NE(grass.Id(), road.Id());
    EXPECT_EQ(grass.Name(), "grass-for-handles.png");
    EXPECT_EQ(road.Name(), "road-for-handles.png");
    EXPECT_FALSE(grass.Empty());
}

TEST(Picture, TheEmptyNameIsNoPicture) {
    EXPECT_TRUE(Picture::Named("").Empty());
    EXPECT_EQ(Picture::Named(""), Picture());
    EXPECT_EQ(Picture().Id(), 0U);
    EXPECT_EQ(Picture().Name(), "");
}

}  // namespace
