package android.view;

/** Stand-in. */
public class KeyEvent {
    public static final int KEYCODE_BACK = 4;
}
