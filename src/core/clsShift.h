#pragma once

#include <QtGlobal>

// The start times of the pharmacy's shifts and the server's time when they were read.
class clsShift {
public:
    qint16 FourthMin = 0;
    qint16 FourthHour = 0;
    qint16 ServerMin = 0;
    qint16 ServerHour = 0;
    qint16 ThirdMin = 0;
    qint16 ThirdHour = 0;
    qint16 SecondMin = 0;
    qint16 SecondHour = 0;
    qint16 FirstMin = 0;
    qint16 FirstHour = 0;

    // Reads the start times and the server's time. False when the server has no shift hours:
    // 7, 15 and 23 o'clock are then taken, with the workstation's time. Errors are passed on.
    bool GetShiftTime();
};
