// The kit's run-wide components share one life: the first instance is Instance() and is kept across scene
// loads; a copy in a later scene removes itself in Awake and leaves the first in charge.
#include <gtest/gtest.h>

#include "kit/gdk/GDK_LeaderboardManager.h"
#include "kit/gdk/GDK_NotificationManager.h"
#include "kit/gdk/GDK_SFXController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/LocalNotifications.h"
#include "tests/kit/gdk/GdkTestEnvironment.h"

namespace {

using OrvikInteractive::RozoVuvOze::GDK_LeaderboardManager;
using OrvikInteractive::RozoVuvOze::GDK_NotificationManager;
using OrvikInteractive::RozoVuvOze::GDK_SFXController;

// Instantiated once for each type in the list below, so the three components are held to the same
// life cycle by one test body.
template <class T>
class RunWideComponentTest : public kittest::GdkTest {
protected:
    static void Add(const char* objectName) {
        auto* c = engine::GameObject::Create(objectName)->template AddComponent<T>();
        // Only the notification manager has messages. The one given here is what the first
        // instance schedules, and the pending count checked later depends on it.
        if constexpr (std::is_same_v<T, GDK_NotificationManager>) c->Messages = {"Class is waiting."};
    }
};

using RunWideComponents = ::testing::Types<GDK_SFXController, GDK_NotificationManager, GDK_LeaderboardManager>;
TYPED_TEST_SUITE(RunWideComponentTest, RunWideComponents);

TYPED_TEST(RunWideComponentTest, TheFirstSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    this->harness.LoadScene("Splash", [](engine::Scene&) { TestFixture::Add("First"); });
    this->harness.Step();
    TypeParam* first = TypeParam::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name, "First");

    engine::SceneManager::RegisterScene("School", [](engine::Scene&) { TestFixture::Add("Second"); });
    engine::SceneManager::LoadScene("School");
    // Gives the scene switch and the removal of the second copy time to finish before anything is
    // looked up.
    this->harness.Step(2);
    EXPECT_EQ(TypeParam::Instance(), first);
    // Instance() alone would not reveal a copy that stayed alive beside the first, so the
    // components themselves are counted too.
    EXPECT_EQ(engine::FindObjectsOfType<TypeParam>(true).size(), 1u);
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
    EXPECT_NE(engine::GameObject::Find("First"), nullptr);
    if constexpr (std::is_same_v<TypeParam, GDK_NotificationManager>) {
        // Both scenes add a manager with the same message. One pending notification shows that the
        // copy withdrew before scheduling its own.
        EXPECT_EQ(engine::LocalNotifications::Pending().size(), 1u) << "the copy scheduled nothing";
    }

    // Destroying the kept instance must also clear Instance(), which would otherwise go on naming
    // a destroyed component.
    engine::Destroy(first->gameObject());
    this->harness.Step();
    EXPECT_EQ(TypeParam::Instance(), nullptr);
}

}  // namespace
