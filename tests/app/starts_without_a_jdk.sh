#!/bin/sh
# The game starts on a machine without a JDK: the executable does not link libjvm, and with every JDK out of
# sight (a private mount namespace hides /usr/lib/jvm) it plays with --host none, while --host jvm fails with
# a message naming the package. Usage: starts_without_a_jdk.sh DOSSIER JDK_HOME DATA_DIR. Exit 77: skipped.
set -eu
dossier=$1 jdk=$2 data=$3
if ldd "$dossier" | grep libjvm; then
  echo "$dossier links libjvm" >&2
  exit 1
fi
case "$jdk" in /usr/lib/jvm/*) ;; *) echo "the configured JDK is not under /usr/lib/jvm" >&2; exit 77 ;; esac
unshare -rm true 2>/dev/null || { echo "no user namespaces here" >&2; exit 77; }
rm -rf "$data"
printf 'frames 3\nprint timescale\n' > "$data.scn"
unshare -rm env -u JAVA_HOME -u LD_LIBRARY_PATH sh -c '
  mount -t tmpfs none /usr/lib/jvm
  out=$("$0" --headless --data-dir "$1" --script "$1.scn")
  [ "$out" = "timescale 1" ] || { echo "--host none without a JDK: $out" >&2; exit 1; }
  if "$0" --headless --host jvm --data-dir "$1" --script "$1.scn" 2>"$1.err"; then
    echo "--host jvm started without a JDK" >&2; exit 1
  fi
  grep -q "no Java VM found.*install the Debian package openjdk-17-jdk-headless" "$1.err" ||
    { cat "$1.err" >&2; exit 1; }
' "$dossier" "$data"
rm -rf "$data" "$data.scn" "$data.err"
