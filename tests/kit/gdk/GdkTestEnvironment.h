#pragma once
// The kit test environment plus the game development kit's own process-wide state: the settings asset is
// loaded afresh and there is no live save record.
#include "kit/gdk/GDKSettings.h"
#include "kit/gdk/SaveData.h"
#include "tests/kit/shared/KitTestEnvironment.h"

namespace kittest {

class GdkTest : public KitTest {
protected:
    GdkTest() { Reset(); }
    ~GdkTest() override { Reset(); }

private:
    static void Reset() {
        OrvikInteractive::RozoVuvOze::GDKSettings::ResetInstance();
        OrvikInteractive::RozoVuvOze::SaveData::SetInstance(nullptr);
    }
};

}  // namespace kittest
