package javax.microedition.khronos.egl;

/** Stand-in. */
public abstract class EGLConfig {}
