package vid.odozar.ivezav;

/**
 * The host application's way back into the game: each call queues one message for a named scene object,
 * delivered on the game's main thread at the start of its next frame. Safe from any thread. The native
 * side is registered by the game's JNI host bridge when it starts; calling before that throws
 * UnsatisfiedLinkError.
 */
public final class GameMessages {
  private GameMessages() {}

  /**
   * Queues {@code text} for the component of scene object {@code object} that handles {@code method}, for
   * example {@code sendMessage("ViRazi", "onVideoEnd", "1")}. A null object or method throws
   * NullPointerException; a null text is sent as "".
   */
  public static native void sendMessage(String object, String method, String text);
}
