/*
    SDL 1.2 audio driver for a web page: the page's Web Audio output asks for
    each buffer of sound, and the driver fills it with the application's
    callback there and then.

    The web build copies this file over src/audio/dummy/SDL_dummyaudio.c, so
    configure and the Makefile are unchanged.  Built without threads, SDL runs
    no audio thread for a driver whose OpenAudio returns 1: the page's requests
    take its place.  They come while the program sleeps in SDL_Delay (a page
    runs one thing at a time), so the callback never runs beside the program.
*/
#include "SDL_config.h"

#include <emscripten.h>

#include "SDL_audio.h"
#include "../SDL_audiomem.h"
#include "../SDL_audio_c.h"
#include "../SDL_sysaudio.h"
#include "SDL_dummyaudio.h"

#define WEBAUD_DRIVER_NAME "webaudio"

/* The web page's side (ports/web/library_web.js): starts the output at that rate with
   that many 16-bit channels, asking for that many sample frames at a time
   through web_audio_mix; 0 when the page has no sound. */
extern int web_audio_open(int freq, int channels, int samples);
extern void web_audio_close(void);

static int WEBAUD_Available(void)
{
	return(1);
}

static void WEBAUD_DeleteDevice(SDL_AudioDevice *device)
{
	SDL_free(device->hidden);
	SDL_free(device);
}

static void WEBAUD_CloseAudio(_THIS)
{
	web_audio_close();
	if ( this->hidden->mixbuf != NULL ) {
		SDL_FreeAudioMem(this->hidden->mixbuf);
		this->hidden->mixbuf = NULL;
	}
}

/* Every rate, 16-bit samples in the machine's order, mono or stereo. */
static int WEBAUD_OpenAudio(_THIS, SDL_AudioSpec *spec)
{
	spec->format = AUDIO_S16SYS;
	if ( spec->channels > 2 ) {
		spec->channels = 2;
	}
	SDL_CalculateAudioSpec(spec);

	this->hidden->mixlen = spec->size;
	this->hidden->mixbuf = (Uint8 *) SDL_AllocAudioMem(this->hidden->mixlen);
	if ( this->hidden->mixbuf == NULL ) {
		SDL_OutOfMemory();
		return(-1);
	}
	if ( !web_audio_open(spec->freq, spec->channels, spec->samples) ) {
		SDL_SetError("The web page has no sound");
		WEBAUD_CloseAudio(this);
		return(-1);
	}
	return(1);
}

/* The page's request for the next buffer: what SDL's audio thread does for one
   buffer.  Returns the buffer, of spec.size bytes, or 0 once audio is closed. */
EMSCRIPTEN_KEEPALIVE Uint8 *web_audio_mix(void)
{
	SDL_AudioDevice *audio = current_audio;
	Uint8 *stream;

	if ( !audio || !audio->enabled || !audio->hidden->mixbuf ) {
		return(0);
	}
	stream = audio->hidden->mixbuf;
	if ( audio->convert.needed ) {
		/* an application that asked for another format and took what it got */
		SDL_memset(audio->convert.buf, audio->convert.src_format == AUDIO_U8 ? 0x80 : 0,
		           audio->convert.len);
		if ( !audio->paused ) {
			audio->spec.callback(audio->spec.userdata, audio->convert.buf, audio->convert.len);
		}
		SDL_ConvertAudio(&audio->convert);
		SDL_memcpy(stream, audio->convert.buf, audio->convert.len_cvt);
		return(stream);
	}
	SDL_memset(stream, audio->spec.silence, audio->spec.size);
	if ( !audio->paused ) {
		audio->spec.callback(audio->spec.userdata, stream, audio->spec.size);
	}
	return(stream);
}

static SDL_AudioDevice *WEBAUD_CreateDevice(int devindex)
{
	SDL_AudioDevice *this;

	this = (SDL_AudioDevice *)SDL_malloc(sizeof(SDL_AudioDevice));
	if ( this ) {
		SDL_memset(this, 0, (sizeof *this));
		this->hidden = (struct SDL_PrivateAudioData *)
				SDL_malloc((sizeof *this->hidden));
	}
	if ( (this == NULL) || (this->hidden == NULL) ) {
		SDL_OutOfMemory();
		if ( this ) {
			SDL_free(this);
		}
		return(0);
	}
	SDL_memset(this->hidden, 0, (sizeof *this->hidden));

	this->OpenAudio = WEBAUD_OpenAudio;
	this->CloseAudio = WEBAUD_CloseAudio;
	this->free = WEBAUD_DeleteDevice;
	return this;
}

AudioBootStrap DUMMYAUD_bootstrap = {
	WEBAUD_DRIVER_NAME, "Web Audio in a web page",
	WEBAUD_Available, WEBAUD_CreateDevice
};
