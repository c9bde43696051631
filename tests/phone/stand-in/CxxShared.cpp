// Stands in for the phone's C++ runtime library, which the activity loads
// first; on this machine the libraries use the system's runtime.
