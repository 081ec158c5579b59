// unicode_lower.cpp: the desktop's lower-casing entry point, answered by the browser.
//
// Desktop code lent to the web build (the letter tiles) lower-cases through
// icuLower; there is no ICU here, so the browser's tables stand in.
#include "services/unicode_lower.h"

#include "web/web_system.h"

namespace lumeno::desktop {

std::u16string icuLower(std::u16string_view text) { return web::browserLower(text); }

}  // namespace lumeno::desktop
