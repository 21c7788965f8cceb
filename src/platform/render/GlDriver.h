/*
 * Replaces epoxy's GL macros with macros that wrap the function pointer in a short-lived callable
 * object. A call such as glClear(mask) becomes Driver(epoxy_glClear)(mask): Driver deduces the
 * signature and returns a DriverFunction, whose call operator opens a DriverAllocationScope, makes
 * the GL call and hands back its result as the scope closes. The wrapper keeps no state between
 * calls and reads epoxy's pointer afresh at each use, so it follows the pointer when epoxy
 * resolves the real function on first call. The macros have to come after <epoxy/gl.h>, which
 * defines the same names itself.
 */
#pragma once
// Internal to the GL backend: <epoxy/gl.h> with every GL call the backend makes routed
// through Driver(), which counts the allocations the driver makes inside the call (Mesa
// compiles shaders and state with C++) as the driver's rather than the game's, so --stats
// can tell the game's own allocations from the driver's. Include this in place of
// <epoxy/gl.h>; a GL function the backend starts to use joins the list below (until then
// its allocations count as the game's, which errs on the strict side).
#include <epoxy/gl.h>

#include "platform/core/AllocationCounter.h"

namespace cc::gl {

// R and Args come from the type of the GL function and not from the arguments at the call site.
// The wrapper therefore has exactly one signature per GL function, and a wrong argument count or
// type is still a compile error, as it is with the bare function.
template <class R, class... Args>
struct DriverFunction {
  // A copy of the pointer, taken when the wrapper is built. EPOXY_CALLSPEC has to be part of the
  // type: where GL uses its own calling convention, as on 32-bit Windows, a plain function pointer
  // type would not match.
  R(EPOXY_CALLSPEC* function)(Args...);
  // The parameters have the GL function's own types, so the usual conversions happen at the call:
  // nullptr becomes the const void* of glTexImage2D, an int literal becomes a GLfloat for
  // glUniform1f. Had the types been deduced from the arguments, nullptr would arrive as
  // std::nullptr_t.
  R operator()(Args... args) const {
    // A named local, so that it lives until the function returns. An unnamed temporary would end
    // at the semicolon, before the GL call was made.
    DriverAllocationScope driver;
    // The result is computed while the scope is still open; its destructor runs afterwards. The
    // same line serves functions that return void, since C++ lets a void function return a void
    // expression.
    return function(args...);
  }
};

/// Wraps one of epoxy's function pointers; the arguments are evaluated before, outside.
template <class R, class... Args>
DriverFunction<R, Args...> Driver(R(EPOXY_CALLSPEC* function)(Args...)) {
  // DriverFunction is an aggregate, so the braces fill its one field, and the returned object is
  // needed only for the call that follows in the same expression.
  return {function};
}

}  // namespace cc::gl

// clang-format off
#undef glActiveTexture
// The pattern of the whole list: epoxy's macro is dropped first, since redefining it differently
// is an error, then the name is mapped to a wrapper. The macro takes no parameter list, so the
// call's own parentheses land on the wrapper. The leading :: makes it resolve from any namespace.
// Used without parentheses, the name yields a DriverFunction object, not a raw function pointer.
#define glActiveTexture ::cc::gl::Driver(epoxy_glActiveTexture)
#undef glAttachShader
#define glAttachShader ::cc::gl::Driver(epoxy_glAttachShader)
#undef glBindBuffer
#define glBindBuffer ::cc::gl::Driver(epoxy_glBindBuffer)
#undef glBindFramebuffer
#define glBindFramebuffer ::cc::gl::Driver(epoxy_glBindFramebuffer)
#undef glBindRenderbuffer
#define glBindRenderbuffer ::cc::gl::Driver(epoxy_glBindRenderbuffer)
#undef glBindTexture
#define glBindTexture ::cc::gl::Driver(epoxy_glBindTexture)
#undef glBindVertexArray
#define glBindVertexArray ::cc::gl::Driver(epoxy_glBindVertexArray)
#undef glBlendEquation
#define glBlendEquation ::cc::gl::Driver(epoxy_glBlendEquation)
#undef glBlendFuncSeparate
#define glBlendFuncSeparate ::cc::gl::Driver(epoxy_glBlendFuncSeparate)
#undef glBlitFramebuffer
#define glBlitFramebuffer ::cc::gl::Driver(epoxy_glBlitFramebuffer)
#undef glBufferData
#define glBufferData ::cc::gl::Driver(epoxy_glBufferData)
#undef glBufferSubData
#define glBufferSubData ::cc::gl::Driver(epoxy_glBufferSubData)
#undef glCheckFramebufferStatus
#define glCheckFramebufferStatus ::cc::gl::Driver(epoxy_glCheckFramebufferStatus)
#undef glClear
#define glClear ::cc::gl::Driver(epoxy_glClear)
#undef glClearColor
#define glClearColor ::cc::gl::Driver(epoxy_glClearColor)
#undef glColorMask
#define glColorMask ::cc::gl::Driver(epoxy_glColorMask)
#undef glCompileShader
#define glCompileShader ::cc::gl::Driver(epoxy_glCompileShader)
#undef glCreateProgram
// A function without parameters leaves Args empty, and the wrapper is then called with empty
// parentheses; the new program's name comes back through R as a GLuint.
#define glCreateProgram ::cc::gl::Driver(epoxy_glCreateProgram)
#undef glCreateShader
#define glCreateShader ::cc::gl::Driver(epoxy_glCreateShader)
#undef glCullFace
#define glCullFace ::cc::gl::Driver(epoxy_glCullFace)
#undef glDeleteBuffers
#define glDeleteBuffers ::cc::gl::Driver(epoxy_glDeleteBuffers)
#undef glDeleteFramebuffers
#define glDeleteFramebuffers ::cc::gl::Driver(epoxy_glDeleteFramebuffers)
#undef glDeleteProgram
#define glDeleteProgram ::cc::gl::Driver(epoxy_glDeleteProgram)
#undef glDeleteRenderbuffers
#define glDeleteRenderbuffers ::cc::gl::Driver(epoxy_glDeleteRenderbuffers)
#undef glDeleteShader
#define glDeleteShader ::cc::gl::Driver(epoxy_glDeleteShader)
#undef glDeleteTextures
#define glDeleteTextures ::cc::gl::Driver(epoxy_glDeleteTextures)
#undef glDeleteVertexArrays
#define glDeleteVertexArrays ::cc::gl::Driver(epoxy_glDeleteVertexArrays)
#undef glDepthFunc
#define glDepthFunc ::cc::gl::Driver(epoxy_glDepthFunc)
#undef glDepthMask
#define glDepthMask ::cc::gl::Driver(epoxy_glDepthMask)
#undef glDisable
#define glDisable ::cc::gl::Driver(epoxy_glDisable)
#undef glDrawArrays
#define glDrawArrays ::cc::gl::Driver(epoxy_glDrawArrays)
#undef glDrawBuffers
#define glDrawBuffers ::cc::gl::Driver(epoxy_glDrawBuffers)
#undef glDrawElements
#define glDrawElements ::cc::gl::Driver(epoxy_glDrawElements)
#undef glEnable
#define glEnable ::cc::gl::Driver(epoxy_glEnable)
#undef glEnableVertexAttribArray
#define glEnableVertexAttribArray ::cc::gl::Driver(epoxy_glEnableVertexAttribArray)
#undef glFramebufferRenderbuffer
#define glFramebufferRenderbuffer ::cc::gl::Driver(epoxy_glFramebufferRenderbuffer)
#undef glFramebufferTexture2D
#define glFramebufferTexture2D ::cc::gl::Driver(epoxy_glFramebufferTexture2D)
#undef glFrontFace
#define glFrontFace ::cc::gl::Driver(epoxy_glFrontFace)
#undef glGenBuffers
#define glGenBuffers ::cc::gl::Driver(epoxy_glGenBuffers)
#undef glGenFramebuffers
#define glGenFramebuffers ::cc::gl::Driver(epoxy_glGenFramebuffers)
#undef glGenRenderbuffers
#define glGenRenderbuffers ::cc::gl::Driver(epoxy_glGenRenderbuffers)
#undef glGenTextures
#define glGenTextures ::cc::gl::Driver(epoxy_glGenTextures)
#undef glGenVertexArrays
#define glGenVertexArrays ::cc::gl::Driver(epoxy_glGenVertexArrays)
#undef glGenerateMipmap
#define glGenerateMipmap ::cc::gl::Driver(epoxy_glGenerateMipmap)
#undef glGetError
#define glGetError ::cc::gl::Driver(epoxy_glGetError)
#undef glGetFloatv
#define glGetFloatv ::cc::gl::Driver(epoxy_glGetFloatv)
#undef glGetIntegerv
#define glGetIntegerv ::cc::gl::Driver(epoxy_glGetIntegerv)
#undef glGetProgramInfoLog
#define glGetProgramInfoLog ::cc::gl::Driver(epoxy_glGetProgramInfoLog)
#undef glGetProgramiv
#define glGetProgramiv ::cc::gl::Driver(epoxy_glGetProgramiv)
#undef glGetShaderInfoLog
#define glGetShaderInfoLog ::cc::gl::Driver(epoxy_glGetShaderInfoLog)
#undef glGetShaderiv
#define glGetShaderiv ::cc::gl::Driver(epoxy_glGetShaderiv)
#undef glGetString
// Here R is a pointer to GL's own string. The wrapper passes it through without copying the text.
#define glGetString ::cc::gl::Driver(epoxy_glGetString)
#undef glGetUniformLocation
#define glGetUniformLocation ::cc::gl::Driver(epoxy_glGetUniformLocation)
#undef glLinkProgram
#define glLinkProgram ::cc::gl::Driver(epoxy_glLinkProgram)
#undef glPixelStorei
#define glPixelStorei ::cc::gl::Driver(epoxy_glPixelStorei)
#undef glPolygonOffset
#define glPolygonOffset ::cc::gl::Driver(epoxy_glPolygonOffset)
#undef glReadBuffer
#define glReadBuffer ::cc::gl::Driver(epoxy_glReadBuffer)
#undef glReadPixels
#define glReadPixels ::cc::gl::Driver(epoxy_glReadPixels)
#undef glRenderbufferStorage
#define glRenderbufferStorage ::cc::gl::Driver(epoxy_glRenderbufferStorage)
#undef glScissor
#define glScissor ::cc::gl::Driver(epoxy_glScissor)
#undef glShaderSource
#define glShaderSource ::cc::gl::Driver(epoxy_glShaderSource)
#undef glTexImage2D
#define glTexImage2D ::cc::gl::Driver(epoxy_glTexImage2D)
#undef glTexParameterf
#define glTexParameterf ::cc::gl::Driver(epoxy_glTexParameterf)
#undef glTexParameteri
#define glTexParameteri ::cc::gl::Driver(epoxy_glTexParameteri)
#undef glUniform1f
#define glUniform1f ::cc::gl::Driver(epoxy_glUniform1f)
#undef glUniform1i
#define glUniform1i ::cc::gl::Driver(epoxy_glUniform1i)
#undef glUniform2f
#define glUniform2f ::cc::gl::Driver(epoxy_glUniform2f)
#undef glUniform2fv
#define glUniform2fv ::cc::gl::Driver(epoxy_glUniform2fv)
#undef glUniform3f
#define glUniform3f ::cc::gl::Driver(epoxy_glUniform3f)
#undef glUniform3fv
#define glUniform3fv ::cc::gl::Driver(epoxy_glUniform3fv)
#undef glUniform4f
#define glUniform4f ::cc::gl::Driver(epoxy_glUniform4f)
#undef glUniform4fv
#define glUniform4fv ::cc::gl::Driver(epoxy_glUniform4fv)
#undef glUniformMatrix3fv
#define glUniformMatrix3fv ::cc::gl::Driver(epoxy_glUniformMatrix3fv)
#undef glUniformMatrix4fv
#define glUniformMatrix4fv ::cc::gl::Driver(epoxy_glUniformMatrix4fv)
#undef glUseProgram
#define glUseProgram ::cc::gl::Driver(epoxy_glUseProgram)
#undef glVertexAttribPointer
#define glVertexAttribPointer ::cc::gl::Driver(epoxy_glVertexAttribPointer)
#undef glViewport
#define glViewport ::cc::gl::Driver(epoxy_glViewport)
// clang-format on
