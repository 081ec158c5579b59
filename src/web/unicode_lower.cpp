// unicode_lower.cpp: the shared front end's lower-casing, answered by the browser.
//
// The letter tiles lower-case through icuLower; there is no ICU here, so the
// browser's tables stand in.
#include "services/unicode_lower.h"

#include "web/web_system.h"

namespace lumeno::services {

std::u16string icuLower(std::u16string_view text) { return web::browserLower(text); }

}  // namespace lumeno::services
