motor.y7
