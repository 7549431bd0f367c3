#pragma once

// Loads Qt's own German translations (qtbase_de from the system's Qt), whatever the locale says:
// the program speaks German only, and so must every text the toolkit itself shows, such as the
// edit's context menu ("Rückgängig", "Einfügen", ...) and key names ("Strg"). Where the
// translations are not installed the toolkit's texts stay English. Call once the application
// object exists; the translations live as long as it.
void InstallToolkitTranslations();
