#pragma once
#include "engine/Engine.h"

namespace game {

// The on-screen call panel: answering ends the game; hanging up locks the panel for a while and
// the phone rings again.
class TelefonUpravlenie : public engine::Behaviour {
  public:
    engine::Ref<engine::Camera> PlayerCamera;  // carries the video-tape filter
    engine::Ref<engine::AudioSource> ZvukSource;
    engine::Ref<engine::AudioClip> PolojitSound;
    engine::Ref<engine::GameObject> OtvetitSound;
    engine::Ref<engine::GameObject> TelefonZvonokAnimation;
    engine::Ref<engine::GameObject> Otvet;
    engine::Ref<engine::GameObject> Otvet2;
    engine::Ref<engine::GameObject> Polojit;
    engine::Ref<engine::GameObject> TelefonText;
    engine::Ref<engine::GameObject> ObjectRootAnimationBG;  // with legacy animation
    engine::Ref<engine::AnimationClip> SpriteBGNizBloc;
    engine::Ref<engine::AnimationClip> SpriteBGNizUnloc;
    engine::Ref<engine::GameObject> Zamok;
    engine::Ref<engine::GameObject> DinamikON;
    engine::Ref<engine::GameObject> ReverZone;

    engine::Sequence ActiveTelefon();
    engine::Sequence Brake();
    engine::Sequence OnBrake();

    static void Describe(engine::ClassBuilder<TelefonUpravlenie>& c);

  private:
    float PlayStrip(const engine::Ref<engine::AnimationClip>& clip);
};

// Lifting a handset: the pick-up sound, then the door and the phone button switch; also the
// camera blackout scare.
class TelefonPicap : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> TelefonObject;
    engine::Ref<engine::GameObject> TelefonCnopca;
    engine::Ref<engine::GameObject> DoorOpen;
    engine::Ref<engine::GameObject> DoorClose;
    engine::Ref<engine::Camera> Camera1;
    engine::Ref<engine::Camera> Camera2;
    engine::Ref<engine::GameObject> Ispug;
    engine::Ref<engine::GameObject> SaundGHUM;
    engine::Ref<engine::GameObject> Horror1;
    engine::Ref<engine::AudioSource> SaundObjectPlay;
    engine::Ref<engine::AudioClip> SaundPlay;
    float volume = 0;
    engine::Ref<engine::AudioSource> SaundRazgovor;
    engine::Ref<engine::AudioClip> PicapSaund;

    engine::Sequence Picap();
    void Picap1();
    engine::Sequence Liza2();

    static void Describe(engine::ClassBuilder<TelefonPicap>& c);

  private:
    void Blackout(bool dark);
};

// The scripted countdown to a ringing phone: footsteps, a bang, the ringing, the pick-up control.
class TimerTelefon : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> TelefonON;
    engine::Ref<engine::GameObject> TelefonOFF;
    engine::Ref<engine::GameObject> StrashniyZvuk;
    engine::Ref<engine::GameObject> Boom;
    engine::Ref<engine::GameObject> Shagi;
    engine::Ref<engine::GameObject> PicapTelefon;

    engine::Sequence Start();

    static void Describe(engine::ClassBuilder<TimerTelefon>& c);
};

// Stops a ringing phone.
class TelefonONOFF : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> TelefonON;
    engine::Ref<engine::GameObject> TelefonOFF;
    engine::Ref<engine::GameObject> TriggerTelefon;

    void Picap();

    static void Describe(engine::ClassBuilder<TelefonONOFF>& c);
};

// A call of eleven captions that ends by handing over the camcorder, two batteries and a task.
class TelefonOtvet : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Label1;
    engine::Ref<engine::GameObject> Label2;
    engine::Ref<engine::GameObject> Label3;
    engine::Ref<engine::GameObject> Label4;
    engine::Ref<engine::GameObject> Label5;
    engine::Ref<engine::GameObject> Label6;
    engine::Ref<engine::GameObject> Label7;
    engine::Ref<engine::GameObject> Label8;
    engine::Ref<engine::GameObject> Label9;
    engine::Ref<engine::GameObject> Label10;
    engine::Ref<engine::GameObject> Label11;
    engine::Ref<engine::GameObject> CameraOFF;
    engine::Ref<engine::GameObject> CameraON;
    engine::Ref<engine::GameObject> Batt1;
    engine::Ref<engine::GameObject> Batt2;
    engine::Ref<engine::GameObject> CameraPoisk;
    engine::Ref<engine::AnimationClip> TextOpen;
    engine::Ref<engine::AnimationClip> TextClose;
    engine::Ref<engine::GameObject> TextAnimationRoot;
    engine::Ref<engine::GameObject> Zadanie;
    engine::Ref<engine::GameObject> Pause;
    engine::Ref<engine::GameObject> OFFTelefon;

    // How long each caption stays, in order.
    static constexpr float kCaptionWaits[11] = {7, 6, 4.7f, 8, 11, 6.9f, 7.5f, 14, 8, 6, 8};

    void Start();
    engine::Sequence Otvet();

    static void Describe(engine::ClassBuilder<TelefonOtvet>& c);
};

// A pick-up that hides the phone and shows the level's text.
class TelefonPicapL1 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Telefon;
    engine::Ref<engine::GameObject> TextLevel;
    engine::Ref<engine::GameObject> Saund;

    void Picap();

    static void Describe(engine::ClassBuilder<TelefonPicapL1>& c);
};

// The last level's pick-up: starts the conversation object.
class TelefonUPL11 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> DialgStart;  // carries TelefonRazgovorL11
    engine::Ref<engine::GameObject> TelefonUP;
    engine::Ref<engine::GameObject> ZVUKTelefon;
    engine::Ref<engine::GameObject> Pause;

    void Picap();

    static void Describe(engine::ClassBuilder<TelefonUPL11>& c);
};

// The last call: twelve captions, then the end of the game is switched on.
class TelefonRazgovorL11 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Label1;
    engine::Ref<engine::GameObject> Label2;
    engine::Ref<engine::GameObject> Label3;
    engine::Ref<engine::GameObject> Label4;
    engine::Ref<engine::GameObject> Label5;
    engine::Ref<engine::GameObject> Label6;
    engine::Ref<engine::GameObject> Label7;
    engine::Ref<engine::GameObject> Label8;
    engine::Ref<engine::GameObject> Label9;
    engine::Ref<engine::GameObject> Label10;
    engine::Ref<engine::GameObject> Label11;
    engine::Ref<engine::GameObject> Label12;
    engine::Ref<engine::GameObject> SaundENDTelefon;
    engine::Ref<engine::AnimationClip> TextOpen;
    engine::Ref<engine::AnimationClip> TextClose;
    engine::Ref<engine::GameObject> TextAnimationRoot;
    engine::Ref<engine::GameObject> Anfriz;
    engine::Ref<engine::GameObject> ENDGame;
    engine::Ref<engine::GameObject> SaundOFF;
    engine::Ref<engine::GameObject> SaundON;
    engine::Ref<engine::GameObject> Pause;

    static constexpr float kCaptionWaits[12] = {4, 8, 5.5f, 7, 7, 5, 5, 7, 3.5f, 7, 2.5f, 7};

    void Start();
    engine::Sequence Otvet();

    static void Describe(engine::ClassBuilder<TelefonRazgovorL11>& c);
};

}  // namespace game
