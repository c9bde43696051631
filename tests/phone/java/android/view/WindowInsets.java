package android.view;

import android.graphics.Insets;

/** Stand-in: the system bars and the cutout, each as one set of insets. */
public final class WindowInsets {
    private final Insets bars;
    private final Insets cutout;

    /** Stand-in only. */
    public WindowInsets(Insets bars, Insets cutout) {
        this.bars = bars;
        this.cutout = cutout;
    }

    public Insets getInsets(int typeMask) {
        Insets none = Insets.of(0, 0, 0, 0);
        Insets a = (typeMask & Type.systemBars()) != 0 ? bars : none;
        Insets b = (typeMask & Type.displayCutout()) != 0 ? cutout : none;
        return Insets.of(Math.max(a.left, b.left), Math.max(a.top, b.top), Math.max(a.right, b.right),
                Math.max(a.bottom, b.bottom));
    }

    public static final class Type {
        private Type() {}

        public static int systemBars() {
            return 1;
        }

        public static int displayCutout() {
            return 2;
        }
    }
}
