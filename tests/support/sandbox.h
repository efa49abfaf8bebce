#pragma once

#include <QTemporaryDir>

namespace km::test {

/// The surroundings every test program runs in, set up at the top of its main before the
/// application object exists: HOME and KESTRINE_MOCKUP_VOLUME_ROOT point at fresh folders
/// inside one temporary folder that lives as long as this object, the API keys and AI
/// settings are unset so nothing can reach a real AI service, and proxy variables are cleared
/// because test servers listen on loopback. The user's home, settings and volumes are never
/// touched.
class Sandbox {
public:
    Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    /// False when the temporary folders could not be made; main should then stop.
    bool is_ready() const { return m_ready; }

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
};

}  // namespace km::test
