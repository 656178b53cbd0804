// The host's native message entry: order from a Java thread, null texts, a throwing or missing sink.
#include "platform/android/message_entry.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/log.h"
#include "tests/android/probe.h"
#include "tests/android/sink_recorder.h"

namespace {

// Sends messages from the Java probe through the native entry and checks what the installed sink
// receives. Most tests use a SinkRecorder, which may be filled from any thread, while the last two
// set the sink themselves to make it throw or to leave it out. The sink is shared by the whole
// process, so a test that installs one also removes it. Lost and dropped messages show up only in
// the log, which is cleared before the call under test.
const std::string kGreeting = "a\xF0\x9F\x98\x80\xE4\xB8\xAD";

bool LogHas(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines) {
    if (line.find(part) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(MessageEntry, MessagesFromAJavaThreadArriveInOrder) {
  SinkRecorder recorder;
  constexpr int kCount = 1000;
  ProbeInstance().Call("SendFromThread", std::to_string(kCount));
  const std::vector<HostMessage> messages = recorder.WaitFor(kCount);
  ASSERT_EQ(messages.size(), size_t{kCount});
  for (int i = 0; i < kCount; ++i) {
    const HostMessage& m = messages[i];
    // The text is the running number followed by the greeting, so message 7 reads "7" plus the
    // greeting. That checks order and conversion at once.
    ASSERT_EQ(m.text, std::to_string(i) + kGreeting) << "message " << i;
    ASSERT_EQ(m.object, "Probe");
    ASSERT_EQ(m.method, "Count");
    ASSERT_NE(m.thread, std::this_thread::get_id()) << "delivered on the host's thread, as the host sent it";
  }
}

TEST(MessageEntry, NullTextsArriveEmpty) {
  SinkRecorder recorder;
  ProbeInstance().Call("SendNulls");
  const std::vector<HostMessage> messages = recorder.WaitFor(1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].object, "Probe");
  EXPECT_EQ(messages[0].method, "Nulls");
  // A null Java string reaches the sink as an empty text, so a sink cannot tell the two apart.
  EXPECT_EQ(messages[0].text, "");
}

TEST(MessageEntry, AThrowingSinkLosesOnlyThatMessage) {
  engine::Log::Clear();
  std::vector<std::string> received;
  android::SetMessageSink([&](const std::string&, const std::string&, const std::string& text) {
    if (text == "boom") {
      throw std::runtime_error("sink broke");
    }
    // Filled without a lock and read without waiting, so the test counts on Send delivering on
    // this thread before it returns.
    received.push_back(text);
  });
  const android::JavaObject probe = ProbeInstance();
  EXPECT_NO_THROW(probe.Call("Send", "boom")) << "the sink's exception must stay on the C++ side of Java";
  probe.Call("Send", "after");
  // The sink refers to the local vector, so it has to be removed before the test ends.
  android::SetMessageSink({});
  EXPECT_EQ(received, std::vector<std::string>{"after"});
  EXPECT_TRUE(LogHas(engine::Log::TakeTexts(), "host message Probe.Send lost: sink broke"));
}

TEST(MessageEntry, WithoutASinkMessagesAreDroppedWithAWarning) {
  // An empty function stands for having no sink.
  android::SetMessageSink({});
  engine::Log::Clear();
  ProbeInstance().Call("Send", "x");
  EXPECT_TRUE(LogHas(engine::Log::TakeTexts(), "host message Probe.Send dropped"));
}

}  // namespace
