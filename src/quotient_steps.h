// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Quotients of an arithmetic sequence by a fixed divisor, one after another.
#ifndef DEMO_QUOTIENT_STEPS_H
#define DEMO_QUOTIENT_STEPS_H

// next() gives (first + i * step) / divisor for i = 0, 1, 2, ..., truncated toward zero as
// C++'s / truncates, with two divisions in all instead of one each: the console's processor
// has no divide instruction, and libgcc's division costs it about 40 instructions.
// divisor > 0, and the numerators stay within int.
class QuotientSteps {
public:
    QuotientSteps(int first, int step, int divisor)
        : numerator_(first), step_(step), divisor_(divisor)
    {
        floorOf(first, quotient_, remainder_);
        floorOf(step, stepQuotient_, stepRemainder_);
    }

    int next()
    {
        // quotient_ is rounded down; a negative numerator that does not divide evenly
        // truncates to one more.
        const int result = quotient_ + (numerator_ < 0 && remainder_ != 0 ? 1 : 0);
        numerator_ += step_;
        quotient_ += stepQuotient_;
        remainder_ += stepRemainder_;
        if (remainder_ >= divisor_) {
            remainder_ -= divisor_;
            ++quotient_;
        }
        return result;
    }

private:
    // value = quotient * divisor_ + remainder with 0 <= remainder < divisor_.
    void floorOf(int value, int& quotient, int& remainder) const
    {
        quotient = value / divisor_;
        remainder = value % divisor_;
        if (remainder < 0) {
            remainder += divisor_;
            --quotient;
        }
    }

    int numerator_, step_, divisor_;
    int quotient_, remainder_;
    int stepQuotient_, stepRemainder_;
};

#endif
