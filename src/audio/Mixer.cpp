// The mixer's common part and the choice of the mixer the window gets.
#include "audio/Mixer.h"

#include "audio/MixerAlsa.h"

namespace {
TMixerFactory& installedFactory() {
    static TMixerFactory factory;
    return factory;
}
} // namespace

TAudioMixer::~TAudioMixer() = default;

const TMixerDestination* TAudioMixer::Destination(int i) const {
    if (i < 0 || i >= DestinationCount()) return nullptr;
    return &FDestinations[static_cast<size_t>(i)];
}

std::unique_ptr<TAudioMixer> CreateAudioMixer() {
    if (installedFactory()) return installedFactory()();
    return std::make_unique<TAlsaMixer>();
}

void SetMixerFactory(TMixerFactory factory) {
    installedFactory() = std::move(factory);
}
