package org.blockrise.game;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.opengl.GLSurfaceView;
import android.os.Bundle;
import android.pay.PayQuillo;
import android.view.KeyEvent;
import android.view.MotionEvent;

/**
 * The app's one activity: a GLSurfaceView drawn by BlockriseRenderer.
 * Touches, the back key, pause and resume go to the renderer's thread (the
 * engine's thread) through queueEvent; the payment class's platform work is
 * done here, on the UI thread.
 */
public class BlockriseActivity extends Activity implements PayQuillo.Host {
    static {
        // The engine and the game share the phone's C++ runtime.
        System.loadLibrary("c++_shared");
    }

    private GLSurfaceView view;
    private BlockriseRenderer renderer;
    private boolean quitting;

    @Override
    protected void onCreate(Bundle state) {
        super.onCreate(state);
        PackagedAssets.use(getAssets());
        BlockriseAudio.use(getAssets());
        renderer = new BlockriseRenderer(getFilesDir().getAbsolutePath());
        view = new GLSurfaceView(this);
        view.setEGLContextClientVersion(2);
        view.setPreserveEGLContextOnPause(true);
        view.setRenderer(renderer);
        setContentView(view);
        PayQuillo.setHost(this);
    }

    @Override
    protected void onPause() {
        view.queueEvent(new Runnable() {
            @Override
            public void run() {
                renderer.pause();
            }
        });
        view.onPause();
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        view.queueEvent(new Runnable() {
            @Override
            public void run() {
                renderer.resume();
            }
        });
    }

    @Override
    protected void onDestroy() {
        PayQuillo.setHost(null);
        super.onDestroy();
        if (quitting) {
            System.exit(0);
        }
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int action = touchAction(event.getActionMasked());
        if (action < 0) {
            return super.onTouchEvent(event);
        }
        final float x = event.getX();
        final float y = event.getY();
        view.queueEvent(new Runnable() {
            @Override
            public void run() {
                renderer.touch(action, x, y);
            }
        });
        return true;
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK) {
            return super.onKeyDown(keyCode, event);
        }
        view.queueEvent(new Runnable() {
            @Override
            public void run() {
                renderer.backKey();
            }
        });
        return true;
    }

    static int touchAction(int masked) {
        switch (masked) {
            case MotionEvent.ACTION_DOWN:
                return BlockriseRenderer.TOUCH_DOWN;
            case MotionEvent.ACTION_MOVE:
                return BlockriseRenderer.TOUCH_MOVE;
            case MotionEvent.ACTION_UP:
                return BlockriseRenderer.TOUCH_UP;
            case MotionEvent.ACTION_CANCEL:
                return BlockriseRenderer.TOUCH_CANCEL;
            default:
                return -1;
        }
    }

    // PayQuillo.Host: called on the engine's thread, shown on the UI thread.

    @Override
    public void showPurchaseDialog(final PayQuillo.Product product, final PayQuillo.PurchaseListener listener) {
        runOnUiThread(new Runnable() {
            @Override
            public void run() {
                new AlertDialog.Builder(BlockriseActivity.this)
                        .setTitle(product.name)
                        .setMessage("Price: " + product.price)
                        .setPositiveButton("Buy", (dialog, which) -> listener.onPurchaseResult(true))
                        .setNegativeButton("Cancel", (dialog, which) -> listener.onPurchaseResult(false))
                        .setOnCancelListener(dialog -> listener.onPurchaseResult(false))
                        .show();
            }
        });
    }

    @Override
    public void runOnEngineThread(Runnable task) {
        view.queueEvent(task);
    }

    @Override
    public void openPage(final String url) {
        runOnUiThread(new Runnable() {
            @Override
            public void run() {
                try {
                    startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
                } catch (ActivityNotFoundException e) {
                    showMessage("Blockrise", url);
                }
            }
        });
    }

    @Override
    public void showMessage(final String title, final String text) {
        runOnUiThread(new Runnable() {
            @Override
            public void run() {
                new AlertDialog.Builder(BlockriseActivity.this)
                        .setTitle(title)
                        .setMessage(text)
                        .setPositiveButton("OK", null)
                        .show();
            }
        });
    }

    @Override
    public void quit() {
        runOnUiThread(new Runnable() {
            @Override
            public void run() {
                quitting = true;
                finish();
            }
        });
    }
}
