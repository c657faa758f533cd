#pragma once
// The library's entry point, the same on every platform: the desktop main() calls it, and on
// Android the library's load hook does. It makes the one GameApp of the process.
class GameApp;

// Logs one line under the tag "main" and creates the GameApp, replacing any earlier one.
GameApp* brimbelNativeEntry();
GameApp* currentGameApp();
// Destroys the GameApp (shutdown and tests).
void releaseGameApp();
