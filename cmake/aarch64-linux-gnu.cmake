# Cross build for 64-bit ARM Linux with Debian's cross compiler and the :arm64 multiarch libraries
# (scripts/test-arm64.sh installs both). Programs built here run under qemu-user, so CTest and test discovery
# work as on the host.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Multiarch puts the arm64 libraries under /usr/lib/aarch64-linux-gnu beside the host's: pkg-config and the
# package configs must look there only, never at the x86_64 ones.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(CMAKE_IGNORE_PREFIX_PATH /usr/lib/x86_64-linux-gnu)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu)

# JNI: the headers of the host's JDK serve (jni_md.h is the same on both), the arm64 JVM is what links and runs.
set(DOSSIER_ARM64_JVM /usr/lib/jvm/java-17-openjdk-arm64/lib/server/libjvm.so)
set(JAVA_JVM_LIBRARY ${DOSSIER_ARM64_JVM} CACHE FILEPATH "the arm64 JVM")

find_program(DOSSIER_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DOSSIER_QEMU_AARCH64})
