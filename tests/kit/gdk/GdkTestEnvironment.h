#pragma once
// The kit test environment for the game development kit's tests. Its settings record and save record live in
// the harness's engine, so each test starts with the asset loaded afresh and no live save record.
#include "kit/gdk/GDKSettings.h"
#include "kit/gdk/SaveData.h"
#include "tests/kit/shared/KitTestEnvironment.h"

namespace kittest {

class GdkTest : public KitTest {};

}  // namespace kittest
