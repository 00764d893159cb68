/*
 * Starts the application with a factory that makes the delegate, gives it the application's window
 * and hands it over as a unique_ptr.
 */
#include "app/RZLumettaAppDelegate.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
    return Application::main(argc, argv, [] {
        auto delegate = std::make_unique<RZLumettaAppDelegate>();
        delegate->setWindow(Application::shared().window());
        return delegate;
    });
}
