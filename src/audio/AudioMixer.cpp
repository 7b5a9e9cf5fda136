// The mixer's common part and the choice of the mixer the window gets.
#include "audio/AudioMixer.h"

#include "audio/AlsaMixer.h"

namespace {
MixerFactory& installedFactory() {
    static MixerFactory factory;
    return factory;
}
} // namespace

AudioMixer::~AudioMixer() = default;

const MixerDestination* AudioMixer::destination(int i) const {
    if (i < 0 || i >= destinationCount()) return nullptr;
    return &m_destinations[static_cast<size_t>(i)];
}

std::unique_ptr<AudioMixer> createAudioMixer() {
    if (installedFactory()) return installedFactory()();
    return std::make_unique<AlsaMixer>();
}

void setMixerFactory(MixerFactory factory) {
    installedFactory() = std::move(factory);
}
