package android.os;

/** Stand-in: the version a run plays, set by the test (not final, so never folded in). */
public final class Build {
    private Build() {}

    public static final class VERSION {
        private VERSION() {}

        public static int SDK_INT = 36;
    }

    public static final class VERSION_CODES {
        private VERSION_CODES() {}

        public static final int LOLLIPOP = 21;
        public static final int O = 26;
        public static final int R = 30;
        public static final int TIRAMISU = 33;
    }
}
