#pragma once

// What a window class keeps between showings: one `Window::State` for the whole run, which callers
// set before they show the window and read after it closed, back to its defaults at resetState().
// The window derives from KeptState<itself>, declares its State (or inherits one from a layer
// that adds the state's accessors) and registers resetState with mdlMain::registerStateReset.
template <typename Window> class KeptState {
public:
    static auto& state() {
        static typename Window::State s;
        return s;
    }
    static void resetState() { state() = typename Window::State(); }
};
