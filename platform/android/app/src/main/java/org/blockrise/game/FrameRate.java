package org.blockrise.game;

import android.os.Build;
import android.view.Surface;
import android.view.SurfaceHolder;

/**
 * Asks the display for 60 Hz, the game's own rate, each time the view's
 * surface is made (Android 11 and later): a display that can switch then
 * refreshes at 60 Hz rather than at 90 or 120 Hz for a game that steps 60
 * times a second. The game's pacing keeps its speed at any rate.
 */
final class FrameRate implements SurfaceHolder.Callback {
    static final float GAME_RATE = 60f;

    @Override
    public void surfaceCreated(SurfaceHolder holder) {
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.R) {
            holder.getSurface().setFrameRate(GAME_RATE, Surface.FRAME_RATE_COMPATIBILITY_DEFAULT);
        }
    }

    @Override
    public void surfaceChanged(SurfaceHolder holder, int format, int width, int height) {}

    @Override
    public void surfaceDestroyed(SurfaceHolder holder) {}
}
