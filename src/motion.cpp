// Filling the motion tables: the only trigonometry of the run, all at start-up.
#include "motion.h"

#include <math.h>

// The factor is the literal 3.14, not pi, and every conversion truncates toward zero:
// wave[26] is 0 (from about -0.62), not -1.
void fillMotionTables(MotionTables& tables)
{
    for (int i = 0; i < pathLength; ++i) {
        double a = static_cast<double>(i);
        a = a * 3.14;
        tables.pathCol[i] = static_cast<int>(sin(a / 500.0) * 500.0 + 500.0);
        tables.pathRow[i] = static_cast<int>(cos(a / 350.0) * 250.0 + 250.0);
    }
    for (int i = 0; i < waveLength; ++i)
        tables.wave[i] = static_cast<int>(sin((i * 3.14) / 25.0) * 5.0);
}

// The counter is odd and positive, so these remainders are the rules' own. 15000 is a
// multiple of 6, but the counter is kept whole anyway: nothing here depends on that.
FrameTime frameTimeOf(FrameCounter frameCounter)
{
    FrameTime time;
    time.pathIndex = static_cast<int>(frameCounter % pathLength);
    time.waveBase = static_cast<int>(frameCounter % waveLength);
    time.glyphStepDue = (frameCounter / 2) % 3 == 0;
    return time;
}
