/*
    SDL 1.2 joystick driver for a web page: the first pad of the page's Gamepad
    API as joystick 0, its buttons numbered as the browser numbers them (in the
    standard mapping 8 is Back/Select and 14 the pad's left).

    The web build copies this file over src/joystick/linux/SDL_sysjoystick.c, so
    configure and the Makefile are unchanged.  The joystick is always there:
    browsers show a pad to a page only once one of its buttons has been pressed
    on that page, long after SDL_JoystickOpen.  Until then it reports nothing.
*/
#include "SDL_config.h"

#ifdef SDL_JOYSTICK_LINUX

#include "SDL_error.h"
#include "SDL_events.h"
#include "SDL_joystick.h"
#include "../SDL_sysjoystick.h"
#include "../SDL_joystick_c.h"

/* The web page's side (ports/web/library_web.js): one bit per button held on the
   page's first pad, button n in bit n; 0 without a pad. */
extern Uint32 web_gamepad_buttons(void);

#define NUM_BUTTONS 32

struct joystick_hwdata {
	Uint32 held;	/* the buttons of the last update: SDL's button states */
};

int SDL_SYS_JoystickInit(void)
{
	return 1;
}

const char *SDL_SYS_JoystickName(int index)
{
	return (index == 0) ? "Gamepad" : NULL;
}

int SDL_SYS_JoystickOpen(SDL_Joystick *joystick)
{
	if ( joystick->index != 0 ) {
		SDL_SetError("No such joystick");
		return -1;
	}
	joystick->hwdata = (struct joystick_hwdata *)
		SDL_malloc(sizeof(*joystick->hwdata));
	if ( joystick->hwdata == NULL ) {
		SDL_OutOfMemory();
		return -1;
	}
	joystick->hwdata->held = 0;
	joystick->naxes = 0;
	joystick->nhats = 0;
	joystick->nballs = 0;
	joystick->nbuttons = NUM_BUTTONS;
	return 0;
}

/* Changes in button order; a button pressed and released between two updates
   is not seen, as with any polled pad. */
void SDL_SYS_JoystickUpdate(SDL_Joystick *joystick)
{
	Uint32 held = web_gamepad_buttons();
	Uint32 changed = held ^ joystick->hwdata->held;
	int i;

	joystick->hwdata->held = held;
	for ( i = 0; i < NUM_BUTTONS; ++i ) {
		Uint32 mask = (Uint32)1 << i;
		if ( changed & mask ) {
			SDL_PrivateJoystickButton(joystick, (Uint8)i,
				(Uint8)((held & mask) ? SDL_PRESSED : SDL_RELEASED));
		}
	}
}

void SDL_SYS_JoystickClose(SDL_Joystick *joystick)
{
	if ( joystick->hwdata ) {
		SDL_free(joystick->hwdata);
		joystick->hwdata = NULL;
	}
}

void SDL_SYS_JoystickQuit(void)
{
}

#endif /* SDL_JOYSTICK_LINUX */
