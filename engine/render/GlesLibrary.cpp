// GL ES 2 opened when it is first needed, on the desktop. Linking the library
// would load it (and its dispatch layer) into every run, headless ones and
// those drawn by the SDL renderer too, for half a megabyte of memory they
// never use. The renderer's calls land on the definitions below, which are
// private to the engine library and call through the opened library.
// Depends on dlopen and the Log.
#include "engine/render/GlesLibrary.h"

// Private to this library: a program that links GL ES itself keeps its own.
#define GL_APICALL __attribute__((visibility("hidden")))
#include <GLES2/gl2.h>
#include <dlfcn.h>

#include <cstdlib>

#include "engine/system/Log.h"

// Every GL ES 2 function the renderer calls: result, name, parameters, arguments.
#define BLOCKRISE_GLES_FUNCTIONS(X)                                                                                    \
    X(void, glActiveTexture, (GLenum texture), (texture))                                                              \
    X(void, glAttachShader, (GLuint program, GLuint shader), (program, shader))                                        \
    X(void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer))                                            \
    X(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))                                         \
    X(void, glBlendFuncSeparate, (GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha),     \
      (sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha))                                                            \
    X(void, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),                            \
      (target, size, data, usage))                                                                                     \
    X(void, glBufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data),                      \
      (target, offset, size, data))                                                                                    \
    X(void, glClear, (GLbitfield mask), (mask))                                                                        \
    X(void, glClearColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha))        \
    X(void, glCompileShader, (GLuint shader), (shader))                                                                \
    X(GLuint, glCreateProgram, (void), ())                                                                             \
    X(GLuint, glCreateShader, (GLenum type), (type))                                                                   \
    X(void, glDeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers))                                         \
    X(void, glDeleteProgram, (GLuint program), (program))                                                              \
    X(void, glDeleteShader, (GLuint shader), (shader))                                                                 \
    X(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))                                      \
    X(void, glDisable, (GLenum cap), (cap))                                                                            \
    X(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),                            \
      (mode, count, type, indices))                                                                                    \
    X(void, glEnable, (GLenum cap), (cap))                                                                             \
    X(void, glEnableVertexAttribArray, (GLuint index), (index))                                                        \
    X(void, glGenBuffers, (GLsizei n, GLuint * buffers), (n, buffers))                                                 \
    X(void, glGenTextures, (GLsizei n, GLuint * textures), (n, textures))                                              \
    X(GLint, glGetAttribLocation, (GLuint program, const GLchar* name), (program, name))                               \
    X(GLenum, glGetError, (void), ())                                                                                  \
    X(void, glGetIntegerv, (GLenum pname, GLint * data), (pname, data))                                                \
    X(void, glGetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei * length, GLchar * infoLog),                \
      (program, bufSize, length, infoLog))                                                                             \
    X(void, glGetProgramiv, (GLuint program, GLenum pname, GLint * params), (program, pname, params))                  \
    X(void, glGetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei * length, GLchar * infoLog),                  \
      (shader, bufSize, length, infoLog))                                                                              \
    X(void, glGetShaderiv, (GLuint shader, GLenum pname, GLint * params), (shader, pname, params))                     \
    X(const GLubyte*, glGetString, (GLenum name), (name))                                                              \
    X(GLint, glGetUniformLocation, (GLuint program, const GLchar* name), (program, name))                              \
    X(void, glLinkProgram, (GLuint program), (program))                                                                \
    X(void, glPixelStorei, (GLenum pname, GLint param), (pname, param))                                                \
    X(void, glReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels), \
      (x, y, width, height, format, type, pixels))                                                                     \
    X(void, glShaderSource, (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length),          \
      (shader, count, string, length))                                                                                 \
    X(void, glTexImage2D,                                                                                              \
      (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, GLenum format,   \
       GLenum type, const void* pixels),                                                                               \
      (target, level, internalformat, width, height, border, format, type, pixels))                                    \
    X(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))                       \
    X(void, glTexSubImage2D,                                                                                           \
      (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format,         \
       GLenum type, const void* pixels),                                                                               \
      (target, level, xoffset, yoffset, width, height, format, type, pixels))                                          \
    X(void, glUniform1i, (GLint location, GLint v0), (location, v0))                                                   \
    X(void, glUniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3), (location, v0, v1, v2, v3)) \
    X(void, glUseProgram, (GLuint program), (program))                                                                 \
    X(void, glVertexAttribPointer,                                                                                     \
      (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer),              \
      (index, size, type, normalized, stride, pointer))                                                                \
    X(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))

namespace {

// Defines the GL ES 2 functions as thin forwarders through pointers that dlsym finds in a library
// opened on first use. The macro list above is expanded three times, to declare the pointers, to
// look them up and to define the forwarders, so a function added to the list gets all three.
// functions() opens the library once and keeps the outcome, which glesLibraryLoaded() reports.
// Each forwarder goes through loadedFunctions(), which ends the program if that outcome was a
// failure, so a caller has to ask glesLibraryLoaded() before its first GL call.
struct GlesFunctions {
// Each entry becomes a pointer member with the name of the GL function. The one for glClear reads
// void (GL_APIENTRY* glClear)(GLbitfield mask) = nullptr, so the calling convention and the
// parameter types are those of the list.
#define BLOCKRISE_GLES_POINTER(result, name, params, args) result(GL_APIENTRY* name) params = nullptr;
    BLOCKRISE_GLES_FUNCTIONS(BLOCKRISE_GLES_POINTER)
#undef BLOCKRISE_GLES_POINTER
    bool loaded = false;
};

// Opens the library once and looks every function up; `loaded` says if all were found.
const GlesFunctions& functions() {
    // A local static is initialised once, even if two threads arrive together, and later calls
    // only read it. A failure is kept like a success: the library is not tried again in this run,
    // and its log lines are not repeated.
    static const GlesFunctions opened = [] {
        GlesFunctions f;
        // RTLD_NOW resolves the library's own function references here, so a broken installation
        // fails at this call and not in the middle of a frame. RTLD_LOCAL keeps its symbols from
        // serving libraries loaded later. The handle is not kept or closed: the pointers stay
        // valid only while the library is loaded, which is until the process ends.
        void* library = dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            eng::logError("GlesLibrary: cannot open libGLESv2.so.2: %s", dlerror());
            // Returned with every pointer null and loaded still false.
            return f;
        }
        bool all = true;
// Written for the lambda below, whose f, library and all it uses by name. #name turns the entry
// into the string dlsym looks for. A missing function clears all but does not stop the search, so
// one run logs every name that is absent.
#define BLOCKRISE_GLES_LOOKUP(result, name, params, args)                          \
    f.name = reinterpret_cast<result(GL_APIENTRY*) params>(dlsym(library, #name)); \
    if (!f.name) {                                                                 \
        eng::logError("GlesLibrary: libGLESv2.so.2 has no %s", #name);             \
        all = false;                                                               \
    }
        BLOCKRISE_GLES_FUNCTIONS(BLOCKRISE_GLES_LOOKUP)
#undef BLOCKRISE_GLES_LOOKUP
        f.loaded = all;
        // One missing function is enough to leave loaded false, even though the pointers that were
        // found are set.
        return f;
    }();
    return opened;
}

// A shell asks glesLibraryLoaded before it draws with GL ES; reaching a
// call without the library is a fault in that shell, not a state to go on in.
const GlesFunctions& loadedFunctions() {
    // The first GL call may be what opens the library, if nobody asked before; after that this
    // costs a check of the static and of one flag.
    const GlesFunctions& f = functions();
    if (!f.loaded) {
        eng::logError("GlesLibrary: a GL ES call without the library; stopping");
        // abort runs no destructors and no exit handlers, so lines still held by the log have to
        // be written out first.
        eng::Log::flush();
        // A forwarder has no honest value to return here, and going on would call through a
        // pointer that may be null.
        std::abort();
    }
    return f;
}

}  // namespace

namespace eng {

// The first call does the opening and all the lookups, so it is the slow one. True means only that
// the functions can be called; whether a GL context is current is a separate question, which the
// renderer asks with glGetString.
bool glesLibraryLoaded() { return functions().loaded; }

}  // namespace eng

// The entry for glCreateShader becomes GLuint GL_APIENTRY glCreateShader(GLenum type) { return
// loadedFunctions().glCreateShader(type); }. The name after the dot is the pointer member, so the
// function does not call itself. Returning a void expression from a void function is valid C++,
// which lets one macro serve both kinds. Parameters and arguments are separate columns because the
// call needs the names without their types.
#define BLOCKRISE_GLES_CALL(result, name, params, args) \
    result GL_APIENTRY name params { return loadedFunctions().name args; }
// Expanded outside any namespace, so that these definitions match the declarations in gl2.h and
// take their linkage and the hidden visibility set through GL_APICALL. A signature in the list
// therefore has to agree with the header. When the renderer starts to use another GL function, it
// needs an entry in the list to be defined here.
BLOCKRISE_GLES_FUNCTIONS(BLOCKRISE_GLES_CALL)
#undef BLOCKRISE_GLES_CALL
