#pragma once

namespace engine {

// A moment of the device's local calendar and clock.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

// The device's local date and time. A run may stand its clock still at a given moment (tests and
// scripts that read what the game shows of the time) by emplacing a WallClock service.
class WallClock {
  public:
    LocalDateTime fixed;

    // The fixed moment when the running game has a WallClock service, else the device's clock.
    static LocalDateTime Now();
};

}  // namespace engine
