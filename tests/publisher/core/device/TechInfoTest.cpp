/*
 * Runs a headless engine to check the measured frame rate, and what is read after the measuring
 * object is gone.
 */
#include "publisher/core/device/TechInfo.h"

#include <gtest/gtest.h>

#include "tests/publisher/PublisherFixture.h"

namespace Quenmark {
namespace {

class TechInfoTest : public test::PublisherFixture {};

TEST_F(TechInfoTest, MeasuresFramesPerRealSecondWhileSwitchedOn) {
    StartEngine();
    // A length of 0.05 is too short and is raised to the minimum.
    TechInfo::SetAverageFpsFrameLength(0.05f);
    EXPECT_FLOAT_EQ(TechInfo::AverageFpsFrameLength(), TechInfo::kMinFrameLength);
    TechInfo::SetMeasureFps(true);
    for (int frame = 0; frame < 30; ++frame) engine->RunFrame();  // headless frames last 1/60 s
    EXPECT_NEAR(TechInfo::AverageFps(), 60.0f, 1.0f);

    TechInfo::SetMeasureFps(false);
    // Switching off keeps the object, so it has to be destroyed by hand.
    EXPECT_EQ(engine->Scenes().FindObjectsOfType<TechInfo>().size(), 1u);
    engine->Scenes().DestroyImmediate(engine->Scenes().FindObjectOfType<TechInfo>()->GetSceneObject());
    EXPECT_EQ(TechInfo::AverageFps(), 0.0f);
    EXPECT_GT(TechInfo::SystemMemorySize(), 0);
}

}  // namespace
}  // namespace Quenmark
