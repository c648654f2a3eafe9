#pragma once
#include "engine/Engine.h"

namespace game {

// A note in the world that opens on screen; its collider is off while it is open.
class ZapiskaLevel : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> ZAPOBJ;   // the note in the world, tapped
    engine::Ref<engine::GameObject> Zapiska;  // its on-screen view
    engine::Ref<engine::AudioClip> openSound;
    engine::Ref<engine::AudioClip> closeSound;
    engine::Ref<engine::GameObject> Source;  // carries the audio source

    void Picap();
    void closePicap();
    static void Describe(engine::ClassBuilder<ZapiskaLevel>& c);
};

// Level 1's note that a tap opens and the next tap closes.
class Opisanie1Level1 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Zapiska1;
    bool dclosed = true;

    void opendoor();
    void Open();
    void Close();
    static void Describe(engine::ClassBuilder<Opisanie1Level1>& c);
};

// The video cassette that turns the television on.
class KasetaPicap : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> KasetaOFFPanelroot;
    engine::Ref<engine::GameObject> KasetaONPanelroot;
    engine::Ref<engine::GameObject> TVEcranON;
    engine::Ref<engine::GameObject> TextVHS;
    engine::Ref<engine::GameObject> VHS;

    void Picap();
    static void Describe(engine::ClassBuilder<KasetaPicap>& c);
};

// Level 2's text, shown when the scene starts.
class TXTLevel2 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> AudioText1;

    void Start();
    static void Describe(engine::ClassBuilder<TXTLevel2>& c);
};

// Level 5's key hint: slides in when the scene starts and out 5 seconds later.
class KeyInfoL5 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> TextLebel1;
    engine::Ref<engine::AnimationClip> TextOpen;
    engine::Ref<engine::AnimationClip> TextClose;
    engine::Ref<engine::GameObject> TextAnimationRoot;

    engine::Sequence Start();
    static void Describe(engine::ClassBuilder<KeyInfoL5>& c);
};

}  // namespace game
