#pragma once

// Included by the module's sources and the program entry: they are written against the platform
// interface alone, so no toolkit's headers may be on their include path.
#if __has_include(<QtCore/qglobal.h>) || __has_include(<QWidget>)
#error "a toolkit's headers are on the include path of code that must not depend on one"
#endif
