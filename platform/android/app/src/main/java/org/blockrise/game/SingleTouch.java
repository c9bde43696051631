package org.blockrise.game;

import android.view.MotionEvent;

/**
 * The game takes one touch: the first finger down, followed by its pointer
 * id until it lifts. Other fingers are ignored, and indexes are never taken
 * for ids (they shift when a finger lifts), so the touch never jumps to
 * another finger.
 */
final class SingleTouch {
    /** Where a touch goes: the renderer, on the engine's thread. */
    interface Sink {
        void touch(int action, float x, float y);
    }

    private static final int NONE = -1;

    private int pointerId = NONE;

    /** Hands the tracked finger's part of the event to the sink; false for an event that is not a touch. */
    boolean handle(MotionEvent event, Sink sink) {
        switch (event.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
                pointerId = event.getPointerId(0);
                send(event, 0, BlockriseRenderer.TOUCH_DOWN, sink);
                return true;
            case MotionEvent.ACTION_MOVE:
                sendTracked(event, BlockriseRenderer.TOUCH_MOVE, sink);
                return true;
            case MotionEvent.ACTION_POINTER_UP:
                if (event.getPointerId(event.getActionIndex()) == pointerId) {
                    send(event, event.getActionIndex(), BlockriseRenderer.TOUCH_UP, sink);
                    pointerId = NONE;
                }
                return true;
            case MotionEvent.ACTION_UP:
                sendTracked(event, BlockriseRenderer.TOUCH_UP, sink);
                pointerId = NONE;
                return true;
            case MotionEvent.ACTION_CANCEL:
                sendTracked(event, BlockriseRenderer.TOUCH_CANCEL, sink);
                pointerId = NONE;
                return true;
            case MotionEvent.ACTION_POINTER_DOWN:
                return true;
            default:
                return false;
        }
    }

    private void sendTracked(MotionEvent event, int action, Sink sink) {
        if (pointerId == NONE) {
            return;
        }
        int index = event.findPointerIndex(pointerId);
        if (index >= 0) {
            send(event, index, action, sink);
        }
    }

    private static void send(MotionEvent event, int index, int action, Sink sink) {
        sink.touch(action, event.getX(index), event.getY(index));
    }
}
