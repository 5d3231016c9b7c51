#pragma once

#include "model/app_models.h"

namespace varn {

// A change the user made to `base` (giving `changed`), applied to `current`,
// the notebook as it is stored now, record by record: what the user changed,
// added or deleted wins; every other record keeps its stored form, including
// records that sync added, changed or deleted since `base` was read. A
// note's steps, an entry's photos and a collection's references count apart
// from their record, as sync keeps them. Records keep the order of `changed`;
// records added meanwhile follow. Each appearance setting counts on its own.
AppData rebaseChange(const AppData& base, const AppData& changed, const AppData& current);

} // namespace varn
