package org.blockrise.test;

/** What the stand-ins for the phone's classes were asked to do, one line per call. */
public final class Calls {
    private static final StringBuilder lines = new StringBuilder();

    private Calls() {}

    public static synchronized void add(String line) {
        lines.append(line).append('\n');
    }

    /** Everything recorded since the last take. */
    public static synchronized String take() {
        String all = lines.toString();
        lines.setLength(0);
        return all;
    }
}
