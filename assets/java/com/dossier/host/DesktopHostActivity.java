// The complete desktop host activity: every host method the game uses.
package com.dossier.host;

public class DesktopHostActivity extends DesktopHost {
  public void ADShowMobileType() {
    called("ADShowMobileType");
  }
}
