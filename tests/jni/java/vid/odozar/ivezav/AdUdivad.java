package vid.odozar.ivezav;

import java.util.ArrayList;
import java.util.List;

/**
 * Test double of the host class. Every host method records its name and arguments; the answers and the
 * video outcome are set by the tests through the static setters below, which (like the query
 * methods) take and return Strings so the tests reach them through the bridge under test itself. None of
 * the test-only methods is recorded.
 */
public final class AdUdivad {
  private static final List<String> calls = new ArrayList<>();  // each a JSON array: [method, args...]
  private static volatile String videoCode = "1";
  private static volatile String gameAge = "12";
  private static volatile String nativePlatform = "vivo";

  private AdUdivad() {}

  // ---- the host methods

  public static String showBanner() { return record("showBanner"); }
  public static String hideBanner() { return record("hideBanner"); }
  public static String showInter() { return record("showInter"); }
  public static String showOtherInter() { return record("showOtherInter"); }
  public static String showFullScreen() { return record("showFullScreen"); }
  public static String showVivoIcon() { return record("showVivoIcon"); }
  public static String hideVivoIcon() { return record("hideVivoIcon"); }
  public static String jumpLeisureSubject() { return record("jumpLeisureSubject"); }

  /** Answers later, from a thread of its own, as a real ad network does. */
  public static String showVideo() {
    record("showVideo");
    final String code = videoCode;
    new Thread(() -> GameMessages.sendMessage("ViRazi", "onVideoEnd", code), "host-video").start();
    return "";
  }

  public static String showPrivacy(String page) { return record("showPrivacy", page); }

  public static String getGameAge() {
    record("getGameAge");
    return gameAge;
  }

  public static String getNativePlatform() {
    record("getNativePlatform");
    return nativePlatform;
  }

  public static String gameEvent(String name) { return record("gameEvent", name); }
  public static String gameEventLevelStart(String level) { return record("gameEventLevelStart", level); }
  public static String gameEventLevelEnd(String level, String won) {
    return record("gameEventLevelEnd", level, won);
  }

  // ---- test controls

  public static String setVideoCode(String code) {
    videoCode = code;
    return "";
  }

  public static String setGameAge(String age) {
    gameAge = age;
    return "";
  }

  public static String setNativePlatform(String platform) {
    nativePlatform = platform;
    return "";
  }

  /** The calls so far as a JSON array of arrays, oldest first. */
  public static String recordedCalls() {
    synchronized (calls) {
      return "[" + String.join(",", calls) + "]";
    }
  }

  public static String clearCalls() {
    synchronized (calls) {
      calls.clear();
    }
    return "";
  }

  /** The code points of {@code text} in upper-case hex, space-separated: what Java actually received. */
  public static String codePoints(String text) {
    StringBuilder out = new StringBuilder();
    text.codePoints().forEach(c -> {
      if (out.length() > 0) out.append(' ');
      out.append(Integer.toHexString(c).toUpperCase());
    });
    return out.toString();
  }

  /** The text made of the given hex code points: a String built in Java, independent of the bridge. */
  public static String fromCodePoints(String hex) {
    StringBuilder out = new StringBuilder();
    for (String part : hex.trim().split(" ")) {
      if (!part.isEmpty()) out.appendCodePoint(Integer.parseInt(part, 16));
    }
    return out.toString();
  }

  public static String fail(String message) { throw new IllegalStateException(message); }

  public static String returnNull() { return null; }

  /** Sends one message through the native method from a new Java thread, and returns at once. */
  public static String sendFromThread(String object, String method, String text) {
    new Thread(() -> GameMessages.sendMessage(object, method, text), "host-sender").start();
    return "";
  }

  /**
   * Sends with {@code which} ("object", "method" or "text") null, on this thread; returns the class of
   * the exception that came back, or "" when none did.
   */
  public static String sendWithNull(String which) {
    try {
      GameMessages.sendMessage(which.equals("object") ? null : "Target", which.equals("method") ? null : "onNull",
          which.equals("text") ? null : "text");
      return "";
    } catch (RuntimeException e) {
      return e.getClass().getName();
    }
  }

  /** How many live Java threads have this name. */
  public static String threadsNamed(String name) {
    long count = Thread.getAllStackTraces().keySet().stream().filter(t -> t.getName().equals(name)).count();
    return Long.toString(count);
  }

  /** An instance method: the bridge must not find it, since host methods are static. */
  public String instanceMethod() { return "instance"; }

  // ---- recording

  private static String record(String method, String... args) {
    StringBuilder entry = new StringBuilder("[").append(quote(method));
    for (String arg : args) entry.append(',').append(arg == null ? "null" : quote(arg));
    entry.append(']');
    synchronized (calls) {
      calls.add(entry.toString());
    }
    return "";
  }

  private static String quote(String text) {
    StringBuilder out = new StringBuilder("\"");
    for (int i = 0; i < text.length(); ++i) {
      char c = text.charAt(i);
      if (c == '"' || c == '\\') {
        out.append('\\').append(c);
      } else if (c < 0x20) {
        out.append(String.format("\\u%04x", (int) c));
      } else {
        out.append(c);
      }
    }
    return out.append('"').toString();
  }
}
