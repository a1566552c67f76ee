// DesktopJvm: starts a Java VM inside the game's process on the desktop, so the JNI host bridge can be run
// against real Java code (a device's application brings its own VM instead).
//
//   DesktopJvmOptions options;
//   options.class_path = "host.jar";
//   JavaVM* vm = StartDesktopJvm(options);
//
// libjvm is opened at run time (dlopen), so the game binary neither links against it nor needs it unless
// this is called. The library is the one named in the options, else the TIPTOE_JVM_LIBRARY environment
// variable, else the one the build found.
//
// A process holds at most one VM, ever: the first call creates it and every later call returns it, as
// long as it asks for the same class path and options (asking for others is an error, not a silent
// surprise). If the process already runs a VM (the game was started from Java), that one is returned.
// The VM is never destroyed; it ends with the process. Failures throw HostError (kBridgeFailure), and a
// failed start is final for the process, as it is for the VM itself.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace engine {

struct DesktopJvmOptions {
  std::string class_path;               // where the host classes are (java.class.path)
  std::string jvm_library;              // path of libjvm; empty: $TIPTOE_JVM_LIBRARY or the build's
  std::vector<std::string> vm_options;  // further VM options, e.g. "-Xcheck:jni"

  bool operator==(const DesktopJvmOptions&) const = default;
};

JavaVM* StartDesktopJvm(const DesktopJvmOptions& options);

}  // namespace engine
