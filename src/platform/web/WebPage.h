#pragma once
// What only a browser page has: the player's store kept in the browser's IndexedDB, and the
// calls the game makes to the page's script (web/pre.js). Web build only.
#include <memory>
#include <string>

#include "platform/Prefs.h"

namespace Goldrift::Web {

// The store's folder: the page mounts it on IndexedDB and reads it back before main runs.
inline constexpr const char* kStoreDir = "/store";

// Whether the browser gave the page its storage at start (false in a private window that
// refuses IndexedDB, or when reading it failed): the store then lasts for this visit only.
bool StorageAvailable();

// The SQLite store at `path` (in kStoreDir), each durable step of which is followed by a copy
// of the folder to IndexedDB. The copies are made one at a time: steps that come while one
// runs are taken by the next. A refused copy (quota) is told to the player once by the page.
std::unique_ptr<IPrefs> OpenBrowserPrefs(const std::string& path);

// Hands the page the game object its hooks pass back (window.goldrift, web/page.js).
void AttachGame(void* game);
// Tells the page the game drew its first frame (the page's loading bar goes).
void FirstFrameShown();

} // namespace Goldrift::Web
