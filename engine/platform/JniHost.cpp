#include "engine/platform/JniHost.h"

#include <algorithm>
#include <climits>

#include "engine/platform/HostMessages.h"
#include "engine/platform/Utf16.h"

namespace engine {

namespace {

using ErrorKind = HostError::Kind;

// Detaches, when the thread ends, a thread that JniHost attached. Android aborts a process whose attached
// native thread exits without detaching, and a desktop VM would keep a dead thread on its books.
struct Detacher {
  JavaVM* vm = nullptr;
  ~Detacher() {
    if (vm) vm->DetachCurrentThread();
  }
};
thread_local Detacher detacher;

// The calling thread's JNIEnv, attaching the thread first if the VM does not know it.
JNIEnv* ThreadEnv(JavaVM* vm, const std::string& method) {
  JNIEnv* env = nullptr;
  const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (status == JNI_OK) return env;
  if (status != JNI_EDETACHED) {
    throw HostError(ErrorKind::kBridgeFailure, method, "GetEnv returned " + std::to_string(status));
  }
  JavaVMAttachArgs args{};
  args.version = JNI_VERSION_1_6;
  args.name = const_cast<char*>("tiptoe-native");
  args.group = nullptr;
#ifdef __ANDROID__
  const jint attached = vm->AttachCurrentThread(&env, &args);  // Android's jni.h takes JNIEnv**
#else
  const jint attached = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args);
#endif
  if (attached != JNI_OK || !env) {
    throw HostError(ErrorKind::kBridgeFailure, method, "cannot attach the thread to the VM");
  }
  detacher.vm = vm;
  return env;
}

std::string FromJava(JNIEnv* env, jstring text) {
  if (!text) return {};
  const jsize length = env->GetStringLength(text);
  std::u16string units(static_cast<std::size_t>(length), u'\0');
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return {};
  }
  return Utf16ToUtf8(units);
}

// A new local String, or null with a Java exception pending (out of memory).
jstring ToJava(JNIEnv* env, const std::string& text) {
  const std::u16string units = Utf8ToUtf16(text);
  if (units.size() > static_cast<std::size_t>(INT_MAX)) {
    if (jclass error = env->FindClass("java/lang/OutOfMemoryError")) {
      env->ThrowNew(error, "text too long for a Java String");
    }
    return nullptr;
  }
  return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// Clears the pending Java exception and returns its description (its toString()).
std::string TakeException(JNIEnv* env) {
  jthrowable thrown = env->ExceptionOccurred();
  env->ExceptionClear();
  if (!thrown) return "unknown Java failure";
  std::string text = "a Java exception without a description";
  jclass type = env->GetObjectClass(thrown);
  jmethodID to_string = type ? env->GetMethodID(type, "toString", "()Ljava/lang/String;") : nullptr;
  if (to_string) {
    auto description = static_cast<jstring>(env->CallObjectMethod(thrown, to_string));
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
    } else if (description) {
      text = FromJava(env, description);
      env->DeleteLocalRef(description);
    }
  } else {
    env->ExceptionClear();
  }
  if (type) env->DeleteLocalRef(type);
  env->DeleteLocalRef(thrown);
  return text;
}

// Frees, on every exit path, the local references a call makes: a native thread attached for good would
// otherwise keep each of them alive until it ends.
class LocalFrame {
 public:
  LocalFrame(JNIEnv* env, jint capacity, const std::string& method) : env_(env) {
    if (env_->PushLocalFrame(capacity) != 0) {
      throw HostError(ErrorKind::kBridgeFailure, method,
                      "no room for local references: " + TakeException(env_));
    }
  }
  ~LocalFrame() { env_->PopLocalFrame(nullptr); }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

 private:
  JNIEnv* env_;
};

// Java identifiers, restricted to ASCII: every host method name is. Checked first because the name goes to
// the VM as a C string: "showBanner\0x" must not quietly call showBanner.
bool IsMethodName(const std::string& name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
  });
}

std::string JniClassName(std::string name) {
  std::replace(name.begin(), name.end(), '.', '/');
  return name;
}

void JNICALL SendMessageNative(JNIEnv* env, jclass, jstring object, jstring method, jstring text) {
  if (!object || !method) {
    jclass npe = env->FindClass("java/lang/NullPointerException");
    if (npe) env->ThrowNew(npe, object ? "sendMessage: method is null" : "sendMessage: object is null");
    return;
  }
  // No C++ exception may unwind into the VM.
  try {
    std::string object_name = FromJava(env, object);
    std::string method_name = FromJava(env, method);
    std::string body = FromJava(env, text);
    HostMessages::Global().Post(std::move(object_name), std::move(method_name), std::move(body));
  } catch (const std::exception& error) {
    jclass failure = env->FindClass("java/lang/RuntimeException");
    if (failure) env->ThrowNew(failure, error.what());
  }
}

}  // namespace

JniHost::JniHost(JavaVM* vm, const std::string& host_class, const std::string& messages_class) : vm_(vm) {
  if (!vm_) throw HostError(ErrorKind::kBridgeFailure, "", "no Java VM");
  JNIEnv* env = ThreadEnv(vm_, "");
  LocalFrame frame(env, 4, "");
  jclass host = env->FindClass(JniClassName(host_class).c_str());
  if (!host) {
    throw HostError(ErrorKind::kBridgeFailure, "",
                    "host class " + host_class + " not found: " + TakeException(env));
  }
  jclass messages = nullptr;
  if (!messages_class.empty()) {
    messages = env->FindClass(JniClassName(messages_class).c_str());
    if (!messages) {
      throw HostError(ErrorKind::kBridgeFailure, "",
                      "message class " + messages_class + " not found: " + TakeException(env));
    }
  }
  Connect(env, host, messages);
}

JniHost::JniHost(JavaVM* vm, jclass host_class, jclass messages_class) : vm_(vm) {
  if (!vm_) throw HostError(ErrorKind::kBridgeFailure, "", "no Java VM");
  if (!host_class) throw HostError(ErrorKind::kBridgeFailure, "", "no host class");
  Connect(ThreadEnv(vm_, ""), host_class, messages_class);
}

void JniHost::Connect(JNIEnv* env, jclass host_class, jclass messages_class) {
  if (messages_class) {
    static const JNINativeMethod kNatives[] = {
        {const_cast<char*>("sendMessage"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&SendMessageNative)},
    };
    if (env->RegisterNatives(messages_class, kNatives, 1) != JNI_OK) {
      throw HostError(
          ErrorKind::kBridgeFailure, "",
          "cannot register the native sendMessage(String, String, String): " + TakeException(env));
    }
  }
  host_class_ = static_cast<jclass>(env->NewGlobalRef(host_class));
  if (!host_class_) {
    throw HostError(ErrorKind::kBridgeFailure, "", "cannot keep the host class: " + TakeException(env));
  }
}

JniHost::~JniHost() {
  // The native method stays registered: the host may still send, and its messages still have a queue.
  try {
    ThreadEnv(vm_, "")->DeleteGlobalRef(host_class_);
  } catch (const HostError&) {
    // A thread that cannot attach cannot free the reference; the class stays loaded, nothing else.
  }
}

std::unique_ptr<JniHost> JniHost::StartDesktop(const DesktopJvmOptions& jvm, const std::string& host_class,
                                               const std::string& messages_class) {
  return std::make_unique<JniHost>(StartDesktopJvm(jvm), host_class, messages_class);
}

jmethodID JniHost::FindMethod(JNIEnv* env, const std::string& method, std::size_t arity) {
  const auto key = std::make_pair(method, arity);
  {
    std::lock_guard lock(methods_mutex_);
    if (auto it = methods_.find(key); it != methods_.end()) return it->second;
  }
  std::string signature = "(";
  for (std::size_t i = 0; i < arity; ++i)
    signature += "Ljava/lang/String;";
  signature += ")Ljava/lang/String;";
  jmethodID id = env->GetStaticMethodID(host_class_, method.c_str(), signature.c_str());
  if (!id) {
    throw HostError(ErrorKind::kMissingMethod, method,
                    "no static " + signature + " on the host class: " + TakeException(env));
  }
  std::lock_guard lock(methods_mutex_);
  methods_.emplace(key, id);
  return id;
}

std::string JniHost::CallStatic(const std::string& method, const std::vector<std::string>& args) {
  if (!IsMethodName(method)) {
    throw HostError(ErrorKind::kMissingMethod, method, "not a Java method name");
  }
  if (args.size() > 255)
    throw HostError(ErrorKind::kMissingMethod, method, "Java methods take at most 255 arguments");
  JNIEnv* env = ThreadEnv(vm_, method);
  LocalFrame frame(env, static_cast<jint>(args.size()) + 8, method);
  const jmethodID id = FindMethod(env, method, args.size());

  std::vector<jvalue> values(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    values[i].l = ToJava(env, args[i]);
    if (!values[i].l) {
      throw HostError(ErrorKind::kBridgeFailure, method,
                      "cannot pass argument " + std::to_string(i + 1) + ": " + TakeException(env));
    }
  }
  auto result = static_cast<jstring>(env->CallStaticObjectMethodA(host_class_, id, values.data()));
  if (env->ExceptionCheck()) throw HostError(ErrorKind::kHostException, method, TakeException(env));
  return FromJava(env, result);
}

}  // namespace engine
