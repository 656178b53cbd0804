// A desktop host activity that lacks the method "ADShowMobileType", as an older host build might.
package com.dossier.host;

public class HostWithoutMobileType extends DesktopHost {}
