// Test entry point: one application object for the whole program, the game's own, so widget tests
// can create windows and errors thrown by event handlers take the game's path.
#include "ui/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests never open windows on the developer's screen or need a sound card, also when they are
    // listed at build time outside ctest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    Application app(argc, argv);
    return RUN_ALL_TESTS();
}
