// JniHost: the host bridge over JNI, for a host application written in Java.
//
// Every host method is a static method of one Java class (by default "vid.odozar.ivezav.AdUdivad") that
// takes only Strings and returns a String; CallStatic("showPrivacy", {"user"}) calls
// `static String showPrivacy(String)`. The host talks back through a second class, by default
// "vid.odozar.ivezav.GameMessages", which declares
//
//   static native void sendMessage(String object, String method, String text);
//
// JniHost registers the native side of that method; each call posts one message into
// HostMessages::Global(), from whatever Java thread made it. A null object or method name makes
// sendMessage throw NullPointerException in Java (there is nowhere to deliver it); a null text reads as "".
//
// On a device, construct it from the application's JavaVM, on a thread that can see the application's
// classes (JNI_OnLoad, or a native method called from Java): JniHost(vm) or JniHost(vm, host, messages).
// On the desktop, JniHost::StartDesktop starts a VM in the process (see DesktopJvm.h) and looks the classes
// up on its class path. Either way the classes are looked up once, at construction; later calls may come
// from any thread, and a thread the VM does not know is attached on its first call and detached when it
// ends.
//
// Texts cross as real UTF-8 on the C++ side and UTF-16 on the Java side (Utf16.h), so Chinese text and
// characters outside the BMP survive both ways. JNI's own NewStringUTF/GetStringUTFChars are never used:
// they speak "modified UTF-8", which mangles exactly those characters.
//
// Failures are HostErrors, never a crash: a missing class or a failed registration when constructing
// (kBridgeFailure), a method that does not exist with that name and number of Strings (kMissingMethod),
// a method that throws (kHostException, with the exception's toString). Any Java exception is cleared
// before the error is thrown. A null String result reads as "".
#pragma once

#include <jni.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/DesktopJvm.h"
#include "engine/platform/HostBridge.h"

namespace engine {

class JniHost final : public HostBridge {
 public:
  static constexpr const char* kHostClass = "vid.odozar.ivezav.AdUdivad";
  static constexpr const char* kMessagesClass = "vid.odozar.ivezav.GameMessages";

  // Looks the classes up by name (dots or slashes). An empty `messages_class` registers no native method.
  explicit JniHost(JavaVM* vm, const std::string& host_class = kHostClass,
                   const std::string& messages_class = kMessagesClass);
  // Uses classes the application has already found (local or global references; JniHost keeps its own).
  // A null `messages_class` registers no native method.
  JniHost(JavaVM* vm, jclass host_class, jclass messages_class);
  ~JniHost() override;
  JniHost(const JniHost&) = delete;
  JniHost& operator=(const JniHost&) = delete;

  // Starts (or reuses) the process's desktop VM and connects to the classes on its class path.
  static std::unique_ptr<JniHost> StartDesktop(const DesktopJvmOptions& jvm,
                                               const std::string& host_class = kHostClass,
                                               const std::string& messages_class = kMessagesClass);

  std::string CallStatic(const std::string& method, const std::vector<std::string>& args) override;

  JavaVM* vm() const { return vm_; }

 private:
  void Connect(JNIEnv* env, jclass host_class, jclass messages_class);
  jmethodID FindMethod(JNIEnv* env, const std::string& method, std::size_t arity);

  JavaVM* vm_;
  jclass host_class_ = nullptr;  // global reference

  std::mutex methods_mutex_;
  std::map<std::pair<std::string, std::size_t>, jmethodID> methods_;
};

}  // namespace engine
