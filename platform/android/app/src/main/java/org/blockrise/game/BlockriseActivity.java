package org.blockrise.game;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.graphics.Insets;
import android.media.AudioManager;
import android.net.Uri;
import android.opengl.GLSurfaceView;
import android.os.Build;
import android.os.Bundle;
import android.pay.PayQuillo;
import android.view.KeyEvent;
import android.view.WindowInsets;
import android.widget.FrameLayout;
import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;

/**
 * The app's one activity: a GLSurfaceView drawn by BlockriseRenderer, laid
 * out clear of the system bars and the cutout. Touches (one finger, see
 * SingleTouch), back, resume and purchase answers reach the renderer's
 * thread (the engine's thread) with its next drawn frame, pause through
 * queueEvent at once; the payment class's platform work is done here, on
 * the UI thread.
 *
 * The manifest keeps the activity through configuration changes; if the
 * system recreates it anyway, the game goes on in the new one (set-up runs
 * once per process, see BlockriseRenderer) and this one answers its open
 * purchase before it goes. Quitting ends the process only after the GL
 * thread has stopped.
 */
public class BlockriseActivity extends Activity implements PayQuillo.Host {
    static {
        // The engine and the game share the phone's C++ runtime.
        System.loadLibrary("c++_shared");
    }

    // How the process ends once the game's thread has stopped (a test puts
    // its own): the game lives as long as the process, and one that has
    // ended cannot start again in it.
    static Runnable processEnd = new Runnable() {
        @Override
        public void run() {
            System.exit(0);
        }
    };

    private FrameLayout frame;
    private GLSurfaceView view;
    private BlockriseRenderer renderer;
    private AudioFocus audioFocus;
    private final SingleTouch touch = new SingleTouch();
    private OnBackInvokedCallback backCallback;
    private AlertDialog purchaseDialog;
    private PayQuillo.PurchaseListener openPurchase;
    private AlertDialog messageDialog;
    private boolean quitting;

    @Override
    protected void onCreate(Bundle state) {
        super.onCreate(state);
        PackagedAssets.use(getApplicationContext().getAssets());
        BlockriseAudio.use(getApplicationContext().getAssets());
        setVolumeControlStream(AudioManager.STREAM_MUSIC);
        audioFocus = new AudioFocus(getApplicationContext());
        // The files folder is looked up on the renderer's thread: no disk work here.
        renderer = new BlockriseRenderer(getApplicationContext());
        view = new GLSurfaceView(this);
        view.setEGLContextClientVersion(2);
        view.setPreserveEGLContextOnPause(true);
        view.setRenderer(renderer);
        view.getHolder().addCallback(new FrameRate());
        view.setOnTouchListener((v, event) -> touch.handle(event, this::sendTouch));
        frame = new FrameLayout(this);
        frame.setBackgroundColor(0xff000000);
        frame.addView(view);
        layOutClearOfSystemBars();
        setContentView(frame);
        listenForBack();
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
        audioFocus.abandon();
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        audioFocus.request();
        view.onResume();
        renderer.resume();
    }

    @Override
    protected void onDestroy() {
        // A later answer goes to the next activity's engine thread.
        PayQuillo.setHost(null);
        closeDialogs();
        if (backCallback != null) {
            getOnBackInvokedDispatcher().unregisterOnBackInvokedCallback(backCallback);
        }
        super.onDestroy();
        if (quitting && isFinishing()) {
            // Detached, the view stops its GL thread and waits for it: no
            // frame runs while the process ends.
            frame.removeView(view);
            processEnd.run();
        }
    }

    // Edge to edge (from Android 11; on 15 and later always): the frame's
    // padding keeps the game's surface off the bars and the cutout.
    private void layOutClearOfSystemBars() {
        if (Build.VERSION.SDK_INT < Build.VERSION_CODES.R) {
            return;
        }
        getWindow().setDecorFitsSystemWindows(false);
        frame.setOnApplyWindowInsetsListener((v, insets) -> {
            Insets clear = insets.getInsets(WindowInsets.Type.systemBars() | WindowInsets.Type.displayCutout());
            v.setPadding(clear.left, clear.top, clear.right, clear.bottom);
            return insets;
        });
    }

    // Android 13 and later deliver back to a callback (predictive back);
    // earlier versions send the key.
    private void listenForBack() {
        if (Build.VERSION.SDK_INT < Build.VERSION_CODES.TIRAMISU) {
            return;
        }
        backCallback = this::sendBack;
        getOnBackInvokedDispatcher().registerOnBackInvokedCallback(OnBackInvokedDispatcher.PRIORITY_DEFAULT,
                backCallback);
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK || backCallback != null) {
            return super.onKeyDown(keyCode, event);
        }
        sendBack();
        return true;
    }

    private void sendBack() {
        renderer.backKey();
    }

    private void sendTouch(int action, float x, float y) {
        renderer.touch(action, x, y);
    }

    // The activity goes: its dialogs with it, an open purchase answered as a failure.
    private void closeDialogs() {
        if (messageDialog != null) {
            messageDialog.dismiss();
            messageDialog = null;
        }
        if (purchaseDialog != null) {
            purchaseDialog.dismiss();
            purchaseDialog = null;
        }
        if (openPurchase != null) {
            PayQuillo.PurchaseListener unanswered = openPurchase;
            openPurchase = null;
            unanswered.onPurchaseResult(false);
        }
    }

    private boolean isGoing() {
        return isFinishing() || isDestroyed();
    }

    // PayQuillo.Host: called on the engine's thread, shown on the UI thread.

    @Override
    public void showPurchaseDialog(final PayQuillo.Product product, final PayQuillo.PurchaseListener listener) {
        runOnUiThread(new Runnable() {
            @Override
            public void run() {
                if (isGoing()) {
                    listener.onPurchaseResult(false);
                    return;
                }
                openPurchase = listener;
                purchaseDialog = new AlertDialog.Builder(BlockriseActivity.this)
                        .setTitle(product.name)
                        .setMessage("Price: " + product.price)
                        .setPositiveButton("Buy", (dialog, which) -> answerPurchase(true))
                        .setNegativeButton("Cancel", (dialog, which) -> answerPurchase(false))
                        .setOnCancelListener(dialog -> answerPurchase(false))
                        .show();
            }
        });
    }

    private void answerPurchase(boolean paid) {
        PayQuillo.PurchaseListener listener = openPurchase;
        openPurchase = null;
        purchaseDialog = null;
        if (listener != null) {
            listener.onPurchaseResult(paid);
        }
    }

    @Override
    public void runOnEngineThread(Runnable task) {
        BlockriseRenderer.runBeforeNextFrame(task);
    }

    @Override
    public void openPage(final String url) {
        runOnUiThread(new Runnable() {
            @Override
            public void run() {
                if (isGoing()) {
                    return;
                }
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
                if (isGoing()) {
                    return;
                }
                if (messageDialog != null) {
                    messageDialog.dismiss();
                }
                messageDialog = new AlertDialog.Builder(BlockriseActivity.this)
                        .setTitle(title)
                        .setMessage(text)
                        .setPositiveButton("OK", (dialog, which) -> messageDialog = null)
                        .show();
            }
        });
    }

    @Override
    public void quit() {
        // On the engine's thread: its helpers stop before the process may end.
        renderer.finish();
        runOnUiThread(new Runnable() {
            @Override
            public void run() {
                quitting = true;
                // Gone from the recent apps too: nothing is left to go back to.
                finishAndRemoveTask();
            }
        });
    }
}
