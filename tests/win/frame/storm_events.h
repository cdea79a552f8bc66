// The storm's events: from a seed, what a user does to the main window next.
#pragma once

#include <windows.h>

#include <random>
#include <string>
#include <vector>

class TControl;

// The window of a control of the main form, or null.
HWND WindowOf(const TControl* control);

struct Event {
    std::string description;
    std::vector<INPUT> inputs;
    SIZE resize{0, 0};  // a frame size set through the window system instead of input
};

class EventMaker {
public:
    explicit EventMaker(int seed) : random_(static_cast<unsigned>(seed)) {}
    Event Next();

private:
    int Pick(int low, int high);
    POINT PointIn(const RECT& rect);
    // A point inside a visible control that the form's client area shows.
    POINT PointOnControl();
    POINT TabHeader();
    // Opens a menu by its access key, F10 or a click on its title, walks it up and
    // down, and ends by choosing the highlighted item or by Escape; Escapes follow
    // either way, so the menu's own loop always ends within the event. No walk goes
    // left or right, which would reach the system menu and its Close.
    std::string MenuWalk(std::vector<INPUT>& inputs);

    std::mt19937 random_;
};
