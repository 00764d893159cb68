#pragma once

class InterfaceLoader;

// Fills the about labels of the loaded preferences: the version, and credits and source lines
// whose links open the project's page. They hold no state and send no action.
void showAboutTexts(InterfaceLoader& loader);
