package android.view;

import org.blockrise.test.Calls;

/** Stand-in: records the frame rate asked for. */
public class Surface {
    public static final int FRAME_RATE_COMPATIBILITY_DEFAULT = 0;

    public void setFrameRate(float frameRate, int compatibility) {
        Calls.add("Surface.setFrameRate " + frameRate + " " + compatibility);
    }
}
